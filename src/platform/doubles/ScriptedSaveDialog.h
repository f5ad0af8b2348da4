#pragma once
// The save-file dialog the tests install: answers from a queue and records each call.
#include "platform/SaveDialog.h"

#include <QString>
#include <deque>
#include <optional>
#include <vector>

namespace platform {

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
