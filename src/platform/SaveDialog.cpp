/*
 * Wraps the Qt file dialog for saving files: it converts a pipe-separated filter into Qt's form,
 * opens in the application's folder with the proposed name selected, and returns an absolute path,
 * or nothing when cancelled.
 */
#include "platform/SaveDialog.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QStringList>

namespace platform {
namespace {
SaveDialog* g_dialog = nullptr;
}

// The installed dialog takes precedence; otherwise one Qt dialog, made on first use, serves every
// call.
SaveDialog& saveDialog() {
    if (g_dialog) return *g_dialog;
    static QtSaveDialog qt;
    return qt;
}
void setSaveDialog(SaveDialog* d) {
    g_dialog = d;
}

// For example "Text|*.txt;*.log|" splits into "Text", "*.txt;*.log" and "", and becomes "Text
// (*.txt *.log)". A trailing unpaired part is ignored.
QString SaveDialog::qtFilter(const QString& filter) {
    const QStringList parts = filter.split('|');
    QStringList out;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].isEmpty() && parts[i + 1].isEmpty()) continue;
        QString pattern = parts[i + 1];
        pattern.replace(';', ' ');
        out << parts[i] + " (" + pattern + ")";
    }
    return out.join(";;");
}

std::optional<QString> QtSaveDialog::getSaveFileName(QWidget* parent, const QString& proposed,
                                                     const QString& filter) {
    QFileDialog dlg(parent);
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    dlg.setNameFilter(qtFilter(filter));
    dlg.setDirectory(QCoreApplication::applicationDirPath());
    dlg.selectFile(proposed);
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return std::nullopt;
    // A relative selection is resolved against the application's folder.
    return QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(dlg.selectedFiles().first());
}

}  // namespace platform
