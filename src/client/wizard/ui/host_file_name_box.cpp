// The name box for the custom node-list file; see host_file_name_box.h.
#include "client/wizard/ui/host_file_name_box.h"

#include <QInputDialog>
#include <QLineEdit>

namespace vek::wizard::ui {

reports::ChooseHostFileName HostFileNameBox(QWidget& owner, nsk::NskEngine& engine)
{
    return [&owner, &engine](const reports::KvcstmSaveAs& request) -> std::optional<std::string> {
        QString name = QString::fromLatin1(request.defaultName.c_str());
        for (;;) {
            bool ok = false;
            name = QInputDialog::getText(&owner, QStringLiteral("Save As"),
                                         QString::fromStdString(request.fileType) + ":",
                                         QLineEdit::Normal, name, &ok);
            if (!ok)
                return std::nullopt;
            const std::string chosen = name.trimmed().toLatin1().toStdString();
            if (!chosen.empty() && reports::MayReplaceHostFile(engine, chosen))
                return chosen;
        }
    };
}

} // namespace vek::wizard::ui
