#pragma once
// The save-file dialog of the file dialog control: a proposed name and a filter in the system's
// form ("csv檔案(*.csv)|*.csv|所有檔案|*.*|"), the chosen absolute path back, nothing when the
// user cancels. QtSaveDialog shows the real dialog; the tests install a scripted one
// (platform/doubles/ScriptedSaveDialog.h).
#include <QString>
#include <optional>

class QWidget;

namespace platform {

class SaveDialog {
  public:
    virtual ~SaveDialog() = default;
    virtual std::optional<QString> getSaveFileName(QWidget* parent, const QString& proposed,
                                                   const QString& filter) = 0;
    // "desc|pattern|desc|pattern|" as the Qt filter "desc (pattern);;desc (pattern)".
    static QString qtFilter(const QString& filter);
};

SaveDialog& saveDialog();
// Installs a dialog (tests install a scripted one); nullptr goes back to the Qt one. Not owned.
void setSaveDialog(SaveDialog* d);

class QtSaveDialog : public SaveDialog {
  public:
    std::optional<QString> getSaveFileName(QWidget* parent, const QString& proposed,
                                           const QString& filter) override;
};

}  // namespace platform
