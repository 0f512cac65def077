// The help file shown by the desktop's opener; see help_opener.h.
#include "client/korvane/help_opener.h"

#include <QObject>
#include <QProcess>
#include <QString>
#include <QUrl>

namespace vek::korvane {

HelpOpener DesktopHelpOpener(QObject& context)
{
    return [&context](const std::filesystem::path& file, const std::string& anchor,
                      const HelpFailed& failed) {
        QUrl url = QUrl::fromLocalFile(QString::fromStdString(file.string()));
        if (!anchor.empty())
            url.setFragment(QString::fromStdString(anchor));
        auto* opener = new QProcess(&context);
        opener->setProgram(QStringLiteral("xdg-open"));
        opener->setArguments({url.toString(QUrl::FullyEncoded)});
        // What the opener and the programs it tries print is no business of the program's
        // terminal: a failure is told in the box, and a viewer it starts stays quiet as well.
        opener->setStandardInputFile(QProcess::nullDevice());
        opener->setStandardOutputFile(QProcess::nullDevice());
        opener->setStandardErrorFile(QProcess::nullDevice());
        QObject::connect(&context, &QObject::destroyed, opener, [opener, &context] {
            // The program ends while the opener runs: it is ended first, without a call.
            QObject::disconnect(opener, nullptr, &context, nullptr);
            opener->kill();
            opener->waitForFinished();
        });
        QObject::connect(opener, &QProcess::errorOccurred, &context,
                         [opener, failed](QProcess::ProcessError error) {
                             if (error != QProcess::FailedToStart)
                                 return;
                             failed();
                             opener->deleteLater();
                         });
        QObject::connect(opener, &QProcess::finished, &context,
                         [opener, failed](int code, QProcess::ExitStatus status) {
                             if (status != QProcess::NormalExit || code != 0)
                                 failed();
                             opener->deleteLater();
                         });
        opener->start();
    };
}

} // namespace vek::korvane
