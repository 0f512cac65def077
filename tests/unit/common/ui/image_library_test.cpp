// The picture bundle as the programs see it: every picture at the size its name gives, grey twins
// really grey, animations that play and loop, and the errors of a missing or foreign bundle.
#include "common/window/ui/image_library.h"
#include "common/window/ui/image_names.h"
#include "support/recording_messages.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QImageReader>
#include <QMovie>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

namespace ui = vek::common::ui;

const QString kBundle = QStringLiteral(VEK_IMAGE_BUNDLE);

// The size a picture's name promises: IDB_16_..., IDB_20_..., IDB_20G_..., IDB_32_..., IDB_MISC_...
QSize SizeOfName(const std::string& name)
{
    // The IDB_MISC_ prefix is tested first because it carries no size in the name, and every such
    // picture is expected at 64 by 40.
    if (name.starts_with("IDB_MISC_"))
        return {64, 40};
    // Each prefix is matched with its trailing underscore, so "IDB_20_" never matches an IDB_20G_
    // name. std::stoi reads only the leading digits, so "20G" gives 20 and a grey twin is 20 by
    // 20. For example, IDB_32_X gives 32 by 32.
    for (const char* size : {"16", "20", "20G", "32"})
        if (name.starts_with(std::string("IDB_") + size + "_"))
            return {std::stoi(size), std::stoi(size)};
    // A name with none of these prefixes gives a default, invalid QSize of -1 by -1. No loaded
    // picture has that size, so the size check fails for such a name.
    return {};
}

// Names of the bundle's files with that extension.
std::vector<std::string> BundleNames(const QString& extension)
{
    // Names come from the resource folder itself and not from kPictureNames, so the tests can
    // compare the bundle's content with the lists the programs use.
    std::vector<std::string> names;
    for (const QString& file : QDir(QStringLiteral(":/vekimg")).entryList(QDir::Files))
        if (file.endsWith(extension))
            names.push_back(file.chopped(extension.size()).toStdString());
    return names;
}

// Each TEST_F gets its own handle, so the bundle is loaded for the whole test and released when
// the fixture ends, as UnloadingReleasesThePictures shows for a handle's scope.
class ImageLibraryTest : public testing::Test {
protected:
    ui::ImageLibHandle bundle_{kBundle};
};

TEST_F(ImageLibraryTest, EveryPictureOfTheBundleHasTheSizeItsNameGives)
{
    const std::vector<std::string> names = BundleNames(".png");
    // Without this, an empty listing would let the loop pass without checking anything.
    ASSERT_FALSE(names.empty());
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(ui::IsPictureName(name));
        const QPixmap picture = ui::LoadPicture(name);
        ASSERT_FALSE(picture.isNull());
        EXPECT_EQ(picture.size(), SizeOfName(name));
        EXPECT_TRUE(picture.hasAlphaChannel());
    }
}

TEST_F(ImageLibraryTest, GreyTwinsAreGreyAndShapedLikeTheirSource)
{
    // Only the names the programs ask for are walked; each grey twin is paired with its colour
    // picture.
    for (std::string_view name : ui::kPictureNames) {
        if (!name.starts_with("IDB_20G_"))
            continue;
        SCOPED_TRACE(std::string(name));
        // Both images are converted to ARGB32, so pixel() gives comparable values whatever format
        // each pixmap was stored in.
        const QImage grey = ui::LoadPicture(name).toImage().convertToFormat(QImage::Format_ARGB32);
        // substr(8) drops the eight characters of "IDB_20G_", so IDB_20G_X is paired with
        // IDB_20_X.
        const QImage colour = ui::LoadPicture("IDB_20_" + std::string(name.substr(8)))
                                  .toImage()
                                  .convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(grey.size(), colour.size());
        int opaque = 0;
        for (int y = 0; y < grey.height(); ++y) {
            for (int x = 0; x < grey.width(); ++x) {
                const QRgb g = grey.pixel(x, y);
                // Alpha must match at every pixel: this is how the twin is shown to have its
                // source's shape.
                EXPECT_EQ(qAlpha(g), qAlpha(colour.pixel(x, y)));
                // Only fully opaque pixels must have equal red, green and blue; partly transparent
                // edge pixels are not checked for colour.
                if (qAlpha(g) != 255)
                    continue;
                ++opaque;
                EXPECT_TRUE(qRed(g) == qGreen(g) && qGreen(g) == qBlue(g)) << x << "," << y;
            }
        }
        // This ensures an all-transparent twin cannot pass as grey.
        EXPECT_GT(opaque, 0);
    }
}

TEST_F(ImageLibraryTest, AnimationsPlayAsLoopingMoviesOfTheDialogsSize)
{
    const std::vector<std::string> names = BundleNames(".gif");
    ASSERT_FALSE(names.empty());
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(ui::IsAnimationName(name));
        const auto movie = ui::LoadAnimation(name);
        ASSERT_NE(movie, nullptr);
        // Each animation has 24 frames, and a loopCount of -1 is QMovie's value for looping
        // without end.
        EXPECT_EQ(movie->frameCount(), 24);
        EXPECT_EQ(movie->loopCount(), -1);
        // Every frame whole and timed like the dialog's animation control.
        QImageReader reader(ui::AnimationPath(name));
        int frames = 0;
        // frames is counted in the loop's step, so it equals the number of images read before the
        // first null one.
        for (QImage frame = reader.read(); !frame.isNull(); frame = reader.read(), ++frames) {
            EXPECT_EQ(frame.size(), QSize(272, 60));
            EXPECT_GE(reader.nextImageDelay(), 60);
            EXPECT_LE(reader.nextImageDelay(), 80);
        }
        EXPECT_EQ(frames, 24);
    }
}

TEST_F(ImageLibraryTest, EveryNameTheProgramsAskForIsInTheBundle)
{
    for (std::string_view name : ui::kPictureNames)
        EXPECT_FALSE(ui::LoadPicture(name).isNull()) << name;
    for (std::string_view name : ui::kAnimationNames)
        EXPECT_NE(ui::LoadAnimation(name), nullptr) << name;
    // Every listed name loads and the counts are equal, so the bundle holds no picture or
    // animation that the lists do not name.
    EXPECT_EQ(BundleNames(".png").size(), ui::kPictureNames.size());
    EXPECT_EQ(BundleNames(".gif").size(), ui::kAnimationNames.size());
}

TEST_F(ImageLibraryTest, TheProgramIconIsTheSuitesMarkInTwoSizes)
{
    const QIcon icon = ui::ProgramIcon();
    ASSERT_FALSE(icon.isNull());
    // The icon must have exactly these two sizes, in this order.
    EXPECT_EQ(icon.availableSizes(), (QList<QSize>{QSize(16, 16), QSize(32, 32)}));
}

TEST_F(ImageLibraryTest, UnknownNamesGiveNothing)
{
    EXPECT_FALSE(ui::IsPictureName("IDB_16_NO_SUCH_PICTURE"));
    EXPECT_TRUE(ui::LoadPicture("IDB_16_NO_SUCH_PICTURE").isNull());
    EXPECT_EQ(ui::LoadAnimation("AVI_NO_SUCH_ANIMATION"), nullptr);
    // A picture is no animation and the other way round.
    EXPECT_EQ(ui::LoadAnimation("IDB_16_USER"), nullptr);
    EXPECT_TRUE(ui::LoadPicture("AVI_COPY_TO_NSK").isNull());
}

// This is a plain TEST with no fixture handle, so no bundle is loaded when it starts.
TEST(ImageLibraryLoad, AMissingBundleGivesTheSystemsReason)
{
    QTemporaryDir dir;
    try {
        // The file path lies inside a fresh empty folder, so the file cannot exist.
        ui::LoadImageLibrary(dir.filePath(QStringLiteral("vekimg.rcc")));
        FAIL() << "no error for a missing bundle";
    } catch (const ui::ImageLibraryError& e) {
        // The error carries the system's text for a missing file, not a wording of its own.
        EXPECT_STREQ(e.what(), "No such file or directory");
    }
    // A failed load leaves nothing registered, so pictures stay unavailable.
    EXPECT_FALSE(ui::ImageLibraryLoaded());
    EXPECT_TRUE(ui::LoadPicture("IDB_16_USER").isNull());
}

TEST(ImageLibraryLoad, StartUpReportsAMissingBundleInABoxAndStops)
{
    QTemporaryDir dir;
    vek::test::RecordingMessages messages;
    // The reporting variant does not throw: it returns null and shows the reason in one error box.
    EXPECT_EQ(ui::LoadImageLibraryOrReport(messages, dir.filePath(QStringLiteral("vekimg.rcc"))),
              nullptr);
    ASSERT_EQ(messages.boxes.size(), 1U);
    EXPECT_EQ(messages.boxes[0].caption, QCoreApplication::applicationName().toStdString());
    EXPECT_EQ(messages.boxes[0].text, "No such file or directory");
    EXPECT_EQ(messages.boxes[0].icon, vek::common::MessageIcon::Error);

    {
        // On success it returns a handle, and the bundle stays loaded only while that handle
        // lives.
        const std::unique_ptr<ui::ImageLibHandle> bundle =
            ui::LoadImageLibraryOrReport(messages, kBundle);
        EXPECT_NE(bundle, nullptr);
        EXPECT_TRUE(ui::ImageLibraryLoaded());
        EXPECT_FALSE(ui::LoadPicture("IDB_16_USER").isNull());
    }
    // The successful load added no second box.
    EXPECT_EQ(messages.boxes.size(), 1U);
    EXPECT_FALSE(ui::ImageLibraryLoaded()) << "the start-up's handle releases the bundle";
}

TEST(ImageLibraryLoad, AFileThatIsNoBundleIsRefusedClearly)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("vekimg.rcc"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The file is given text that is not a resource bundle, so only the format check can refuse
    // it.
    file.write("MZ this is not a resource bundle\n");
    file.close();
    try {
        ui::LoadImageLibrary(path);
        FAIL() << "no error for a foreign file";
    } catch (const ui::ImageLibraryError& e) {
        // Only this phrase is checked, not the whole message.
        EXPECT_NE(std::string(e.what()).find("is damaged or of another kind"), std::string::npos)
            << e.what();
    }
    EXPECT_FALSE(ui::ImageLibraryLoaded());
}

TEST(ImageLibraryLoad, UnloadingReleasesThePictures)
{
    {
        // The handle's scope alone decides whether the pictures can be loaded.
        ui::ImageLibHandle bundle{kBundle};
        EXPECT_TRUE(ui::ImageLibraryLoaded());
        EXPECT_FALSE(ui::LoadPicture("IDB_16_USER").isNull());
    }
    EXPECT_FALSE(ui::ImageLibraryLoaded());
    EXPECT_TRUE(ui::LoadPicture("IDB_16_USER").isNull());
}

} // namespace
