#pragma once
// The save-file dialog of the file dialog control: a proposed name and a filter in the system's
// form ("csv檔案(*.csv)|*.csv|所有檔案|*.*|"), the chosen absolute path back, nothing when the
// user cancels. QtSaveDialog shows the real dialog; ScriptedSaveDialog (tests) answers from a
// queue and records each call.
#include <QString>
#include <deque>
#include <optional>
#include <vector>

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
// Installs a dialog (tests install a ScriptedSaveDialog); nullptr goes back to the Qt one. Not owned.
void setSaveDialog(SaveDialog* d);

class QtSaveDialog : public SaveDialog {
  public:
    std::optional<QString> getSaveFileName(QWidget* parent, const QString& proposed,
                                           const QString& filter) override;
};

class ScriptedSaveDialog : public SaveDialog {
  public:
    struct Call {
        QString proposed, filter;
    };
    std::deque<QString> answers;  // a null text, or none left: cancelled
    std::vector<Call> calls;
    std::optional<QString> getSaveFileName(QWidget*, const QString& proposed,
                                           const QString& filter) override {
        calls.push_back({proposed, filter});
        if (answers.empty()) return std::nullopt;
        const QString a = answers.front();
        answers.pop_front();
        if (a.isNull()) return std::nullopt;
        return a;
    }
};

}  // namespace platform
