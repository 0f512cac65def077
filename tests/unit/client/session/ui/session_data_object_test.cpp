// The session's MIME data: the three forms a receiver can ask for, the private type shared by
// both session managers of a program, and the dragged .reg file named after the session in a
// private folder that goes when the program ends.
#include "client/session/export/session_export.h"
#include "client/session/ui/session_data_object.h"
#include "common/mail/mail_attachments.h"
#include "support/temp_home.h"

#include <QUrl>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/stat.h>

namespace {

using vek::platform::RegistryAccess;
using vek::platform::RegistryStore;
using vek::session::SessionMimeType;
using vek::session::TVekConfigDragDataObject;

constexpr const char* kSession = "Software\\Orvalent Inc.\\Korvane\\2.3.0\\Sessions\\Prod";

TEST(SessionDataObjectTest, OffersTextBlobAndAFileNamedAfterTheSession)
{
    vek::test::TempHome home;
    const auto store = RegistryStore::Open(home.registryFile(), RegistryAccess::ReadWrite);
    const auto key = store.CreateKey(kSession);
    key.WriteText("Host_IP_Addr", "10.1.2.3");
    key.WriteText("User", "SUPER.OPER");
    key.WriteText("Comment_Remarks", "two\r\nlines");
    key.CreateSubKey("DefaultACLs").WriteText("Group", "*.*");

    TVekConfigDragDataObject data(store);
    data.InitDataObject(QString::fromLatin1(kSession), QStringLiteral("vekKorvane"), false);
    EXPECT_EQ(SessionMimeType("VEKKorvane"), SessionMimeType("vekKorvane"));
    EXPECT_EQ(data.formats(),
              (QStringList{"application/x-vek-session;name=vekkorvane", "text/plain",
                           "text/plain;charset=windows-1252", "text/uri-list"}));
    EXPECT_TRUE(data.hasFormat(SessionMimeType("VEKKorvane")));
    EXPECT_FALSE(data.hasFormat("application/x-vek-session;name=vekxfr"));

    const auto text =
        vek::session::BuildSessionExport(store, false, kSession, vek::session::ExportMode::Text);
    EXPECT_EQ(data.text().toStdString(), text.bytes);
    EXPECT_NE(text.bytes.find("DefaultACLs]"), std::string::npos);
    EXPECT_EQ(text.bytes.find("SUPER.OPER"), std::string::npos);
    EXPECT_EQ(data.LeftOut(), QStringList{QString::fromLatin1(kSession) + ": Comment_Remarks"});
    EXPECT_EQ(data.data("text/plain;charset=windows-1252").toStdString(), text.bytes);

    const QByteArray blob = data.data(SessionMimeType("vekKorvane"));
    const auto pasted = vek::session::ParseSessionBlob(
        std::span(reinterpret_cast<const std::uint8_t*>(blob.constData()),
                  static_cast<std::size_t>(blob.size())));
    EXPECT_EQ(pasted.values.size(), 2u) << "Host_IP_Addr and Comment_Remarks; User stays home";
    EXPECT_EQ(pasted.aclValues.size(), 1u);

    ASSERT_EQ(data.urls().size(), 1);
    const std::filesystem::path file = data.urls().front().toLocalFile().toStdString();
    EXPECT_EQ(file.filename(), "Prod.reg");
    EXPECT_EQ(file, data.ExportedFile());
    std::ifstream in(file, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    EXPECT_EQ(content.str(), text.bytes);
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ASSERT_EQ(::stat(file.parent_path().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(data.urls().front().toLocalFile().toStdString(), file.string())
        << "asked again, the same file";

    vek::common::CleanUpMailAttachmentsAtExit();
    EXPECT_FALSE(std::filesystem::exists(file.parent_path()));
}

} // namespace

namespace {

// The text a registry editor reads is in its code page; the desktop's text is the same text in
// Unicode, so a paste into an editor shows the characters themselves.
TEST(SessionDataObjectTest, TextIsWindows1252ForRegistryEditorsAndUnicodeForTheDesktop)
{
    vek::test::TempHome home;
    const auto store = RegistryStore::Open(home.registryFile(), RegistryAccess::ReadWrite);
    const std::string session = std::string(kSession) + "\xC3\xA9";
    store.CreateKey(session).WriteText("Comment_Remarks", "5 \xE2\x82\xAC Z\xC3\xBCrich");

    TVekConfigDragDataObject data(store);
    data.InitDataObject(QString::fromStdString(session), QStringLiteral("vekKorvane"), false);
    const QByteArray bytes = data.data("text/plain;charset=windows-1252");
    EXPECT_NE(bytes.indexOf("Prod\xE9]\r\n\"Comment_Remarks\"=\"5 \x80 Z\xFCrich\""), -1)
        << bytes.toStdString();
    EXPECT_TRUE(data.text().contains(QString::fromUtf8("Prod\xC3\xA9]\r\n\"Comment_Remarks\"=\"5 "
                                                       "\xE2\x82\xAC Z\xC3\xBCrich\"")))
        << data.text().toStdString();
    ASSERT_EQ(data.urls().size(), 1);
    std::ifstream in(data.urls().front().toLocalFile().toStdString(), std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    EXPECT_EQ(QByteArray::fromStdString(content.str()), bytes) << "the dragged .reg file";
    vek::common::CleanUpMailAttachmentsAtExit();
}

// What the code page cannot hold is in the desktop's Unicode text, built from the store's own
// text; the Windows-1252 text and the dragged file lose it, and the object's notice (the one
// File > Export gives) says so.
TEST(SessionDataObjectTest, UnicodeTextKeepsWhatTheCodePageCannotAndTheNoticeNamesIt)
{
    vek::test::TempHome home;
    const auto store = RegistryStore::Open(home.registryFile(), RegistryAccess::ReadWrite);
    const auto key = store.CreateKey(kSession);
    key.WriteText("Host_IP_Addr", "10.1.2.3");
    key.WriteText("Site", "\xE6\x97\xA5\xE6\x9C\xAC office");
    key.WriteText("\xCE\xA9mega", "x");

    TVekConfigDragDataObject data(store);
    data.InitDataObject(QString::fromLatin1(kSession), QStringLiteral("vekKorvane"), false);
    const QString unicode = data.text();
    EXPECT_TRUE(unicode.contains(QString::fromUtf8("\"Site\"=\"\xE6\x97\xA5\xE6\x9C\xAC office\"")))
        << unicode.toStdString();
    EXPECT_TRUE(unicode.contains(QString::fromUtf8("\"\xCE\xA9mega\"=\"x\"")));
    EXPECT_EQ(data.data("text/plain;charset=windows-1252").indexOf("Site"), -1);
    EXPECT_EQ(data.ExportNotice(),
              "These values hold characters that the Windows code page 1252 cannot hold and were "
              "left out of the exported text:\n" +
                  std::string(kSession) + ": Site\n" + kSession + ": \xCE\xA9mega");

    // With logon information the notice says what that leaves home.
    data.InitDataObject(QString::fromLatin1(kSession), QStringLiteral("vekKorvane"), true);
    EXPECT_TRUE(data.ExportNotice().ends_with(
        "\n\nThe user name goes with the exported session; the password is never exported."));
}

} // namespace
