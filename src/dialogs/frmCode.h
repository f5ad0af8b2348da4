#pragma once
// The code-pick aid: lists the codes and descriptions a statement selects and writes the picked
// row's code (and description) into the caller's text boxes.
#include <QPointer>
#include <QString>
#include <optional>

#include "dialogs/PickForm.h"

namespace dialogs {

class frmCode : public PickForm {
    Q_OBJECT
  public:
    static frmCode& instance();

    // True when the list had rows and was shown, whatever the user then did: fvCode tells a pick
    // (the code) from a dismissal (empty). False when there was nothing to pick from.
    bool ShowPick(const QString& pvSQL, QObject* ptxt1, QObject* ptxt2 = nullptr,
                  const std::optional<QString>& pvLabel1 = std::nullopt,
                  const std::optional<QString>& pvLabel2 = std::nullopt);
    static bool FGLoad_NoRedraw(platform::Grid& pFG, const QString& pvSQL, long* pvRecCount = nullptr);

    QString fvCode;

  protected:
    void Form_TitleBarClose() override;

  private:
    frmCode();
    void pick();
    QString fvSQL;
    QPointer<QObject> fvTxt1, fvTxt2;
};

}  // namespace dialogs
