// The picture manifest: what a good one yields, that each fault names its line, and how the
// moving layers of an animation are placed between their keys.
#include "tools/vekimg/manifest.h"

#include <gtest/gtest.h>

namespace {

using namespace vek::tools::vekimg;

TEST(Manifest, ReadsPicturesGreyTwinsAndAnimations)
{
    // The text has a full-line comment and a trailing one, a badge layer marked by its leading
    // "+", a layer placed by @x,y,width,height, and a grey twin naming an earlier picture. It also
    // has an animation block with its size, frame count and delay, holding a still layer and a
    // two-key sprite and closed by end.
    const Manifest m = ParseManifest(
        QStringLiteral("# comment\n"
                       "picture IDB_16_A 16x16 base.svg +badge-x.svg  # trailing comment\n"
                       "picture IDB_20_B 20x20 b-20.svg@2,2,16,16\n"
                       "grey IDB_20G_B IDB_20_B\n"
                       "animation AVI_X 272x60 24 70\n"
                       "  still bg.svg\n"
                       "  sprite page.svg 20x26 0:10,20 10:110,20,90,0.5,2\n"
                       "end\n"));
    ASSERT_EQ(m.pictures.size(), 2u);
    EXPECT_EQ(m.pictures[0].size, QSize(16, 16));
    ASSERT_EQ(m.pictures[0].layers.size(), 2u);
    EXPECT_FALSE(m.pictures[0].layers[0].badge);
    EXPECT_TRUE(m.pictures[0].layers[1].badge);
    EXPECT_EQ(m.pictures[0].layers[1].file, QStringLiteral("badge-x.svg"));
    EXPECT_EQ(m.pictures[1].layers[0].rect, QRectF(2, 2, 16, 16));
    ASSERT_EQ(m.greys.size(), 1u);
    EXPECT_EQ(m.greys[0].source, QStringLiteral("IDB_20_B"));
    ASSERT_EQ(m.animations.size(), 1u);
    const Animation& a = m.animations[0];
    EXPECT_EQ(a.frames, 24);
    EXPECT_EQ(a.delay_ms, 70);
    ASSERT_EQ(a.sprites.size(), 2u);
    // A still layer has no keys; the sprite's second key also sets the optional rotation, opacity
    // and scale, here scale 2.
    EXPECT_TRUE(a.sprites[0].keys.empty());
    ASSERT_EQ(a.sprites[1].keys.size(), 2u);
    EXPECT_EQ(a.sprites[1].keys[1].scale, 2);
}

TEST(Manifest, EachFaultNamesItsLine)
{
    struct Case {
        const char* text;
        const char* expected;
    };
    // Each text must be refused with a message holding the fragment. A path that leaves the folder
    // or is absolute is no SVG name. A repeated name is reported on its second line, and an
    // unclosed animation on its opening line.
    const Case cases[] = {
        {"picture IDB_A 16x16 ../secret.svg", "line 1"},
        {"picture IDB_A 16x16 /etc/x.svg", "no SVG file name"},
        {"picture IDB_A 16 a.svg", "no size"},
        {"picture IDB_A 0x16 a.svg", "whole number"},
        {"picture IDB_A 16x16", "at least"},
        {"picture idb_a 16x16 a.svg", "no picture name"},
        {"picture IDB_A 16x16 a.svg\npicture IDB_A 16x16 a.svg", "line 2: IDB_A is listed twice"},
        {"grey IDB_AG IDB_A", "no picture listed before"},
        {"animation AVI_A 10x10 24 70\nsprite a.svg 4x4 5:1,1 5:2,2\nend", "must rise"},
        {"animation AVI_A 10x10 24 70\nsprite a.svg 4x4 24:1,1\nend", "from 0 to 23"},
        {"animation AVI_A 10x10 24 70\nsprite a.svg 4x4 1:1,1,0,2\nend", "opacity"},
        {"animation AVI_A 10x10 24 70\nend", "has no layers"},
        {"animation AVI_A 10x10 24 70\nstill a.svg\n", "line 1: AVI_A has no end line"},
        {"animation AVI_A 10x10 24 70\npicture IDB_A 16x16 a.svg\nend", "inside an animation"},
        {"bitmap IDB_A 16x16 a.svg", "unknown entry"},
        {"picture IDB_A 16x16 a.svg@1,1,0,4", "empty place"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            ParseManifest(QString::fromLatin1(c.text));
            // Reaching this line means the text was accepted, which is itself the failure.
            ADD_FAILURE() << "accepted";
        } catch (const ManifestError& e) {
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
        }
    }
}

TEST(Manifest, SpritesMoveLinearlyAndShowOnlyBetweenTheirKeys)
{
    // Each key is frame, centre, rotation, opacity and scale, so this sprite shows from frame 4 to
    // frame 10.
    const std::vector<Key> keys{
        {4, {0, 0}, 0, 0, 1}, {8, {40, 20}, 90, 1, 3}, {10, {40, 20}, 90, 1, 3}};
    Key k;
    EXPECT_FALSE(KeyAt(keys, 3, k));
    EXPECT_FALSE(KeyAt(keys, 11, k));
    // Frame 6 lies halfway from frame 4 to frame 8, so each value is the midpoint: centre (20,
    // 10), rotation 45, opacity 0.5, and scale 2 between 1 and 3.
    ASSERT_TRUE(KeyAt(keys, 6, k));
    EXPECT_EQ(k.centre, QPointF(20, 10));
    EXPECT_DOUBLE_EQ(k.rotation, 45);
    EXPECT_DOUBLE_EQ(k.opacity, 0.5);
    EXPECT_DOUBLE_EQ(k.scale, 2);
    // On a key's own frame the key's values come back unchanged.
    ASSERT_TRUE(KeyAt(keys, 10, k));
    EXPECT_EQ(k.centre, QPointF(40, 20));
    // A single key still shows on its own frame.
    ASSERT_TRUE(KeyAt({keys[0]}, 4, k));
}

} // namespace
