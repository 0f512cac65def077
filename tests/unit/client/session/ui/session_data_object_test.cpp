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
    const auto store = RegistryStore::open(home.registryFile(), RegistryAccess::ReadWrite);
    const auto key = store.createKey(kSession);
    key.writeText("Host_IP_Addr", "10.1.2.3");
    key.writeText("User", "SUPER.OPER");
    key.writeText("Comment_Remarks", "two\r\nlines");
    key.createSubKey("DefaultACLs").writeText("Group", "*.*");

    TVekConfigDragDataObject data(store);
    data.InitDataObject(QString::fromLatin1(kSession), QStringLiteral("vekKorvane"), false);
    EXPECT_EQ(SessionMimeType("VEKKorvane"), SessionMimeType("vekKorvane"));
    EXPECT_EQ(data.formats(), (QStringList{"application/x-vek-session;name=vekkorvane",
                                           "text/plain", "text/uri-list"}));
    EXPECT_TRUE(data.hasFormat(SessionMimeType("VEKKorvane")));
    EXPECT_FALSE(data.hasFormat("application/x-vek-session;name=vekxfr"));

    const auto text =
        vek::session::BuildSessionExport(store, false, kSession, vek::session::ExportMode::Text);
    EXPECT_EQ(data.text().toStdString(), text.bytes);
    EXPECT_NE(text.bytes.find("DefaultACLs]"), std::string::npos);
    EXPECT_EQ(text.bytes.find("SUPER.OPER"), std::string::npos);
    EXPECT_EQ(data.LeftOut(), QStringList{QString::fromLatin1(kSession) + ": Comment_Remarks"});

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
