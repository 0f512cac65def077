// The name box for the custom node-list file; see host_file_name_box.h.
#include "client/wizard/ui/host_file_name_box.h"

#include <QInputDialog>

namespace vek::wizard::ui {

reports::ChooseHostFileName HostFileNameBox(QWidget& owner, nsk::NskEngine& engine)
{
    // The chooser keeps references to the owner and the engine, so both must outlive it.
    return [&owner, &engine](const reports::KvcstmSaveAs& request) -> std::optional<std::string> {
        QInputDialog box(&owner);
        box.setWindowTitle(QStringLiteral("Save As"));
        box.setLabelText(QString::fromStdString(request.fileType) + ":");
        // The default name is read as Latin-1, the same encoding the chosen name is converted back
        // into.
        box.setTextValue(QString::fromLatin1(request.defaultName.c_str()));
        // Room for a whole network file name.
        box.resize(box.fontMetrics().horizontalAdvance(QLatin1Char('W')) * 36,
                   box.sizeHint().height());
        // After an empty name or a refused replacement the box opens again, still showing the
        // typed text; only Cancel or an accepted name ends the loop.
        for (;;) {
            if (box.exec() != QDialog::Accepted)
                return std::nullopt;
            const QString name = box.textValue();
            // Blanks around the name are trimmed before it is checked.
            const std::string chosen = name.trimmed().toLatin1().toStdString();
            if (!chosen.empty() && reports::MayReplaceHostFile(engine, chosen))
                return chosen;
        }
    };
}

} // namespace vek::wizard::ui
