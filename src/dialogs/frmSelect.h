#pragma once
// The centred pick list with 確定 and 取消: a confirmed pick needs a current data row; the code and
// description (columns 0 and 1) come back in PickCode and PickDscp.
#include <QSqlQuery>
#include <QString>
#include <optional>

#include "dialogs/PickForm.h"

class QFrame;
class QPushButton;

namespace dialogs {

class frmSelect : public PickForm {
    Q_OBJECT
  public:
    static frmSelect& instance();

    // Lists a result (one column per field, the names as headings); false at once, nothing
    // shown, for a closed or empty result.
    bool PickRST(QSqlQuery& pRST, const std::optional<QString>& pvHead = std::nullopt,
                 const std::optional<QString>& pvTitle = std::nullopt, bool pbSingleButton = false);
    // Shows the rows the caller added with AddLine.
    bool PickList(const std::optional<QString>& pvHead = std::nullopt);
    void AddLine(const QString& pvLine);

    QString PickCode;
    QString PickDscp;

    QFrame* vsElastic1;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;

  protected:
    void resizeEvent(QResizeEvent* e) override;

  private:
    frmSelect();
    void beginPick();
    void cmdOK_Click();
    bool fvCancelPick = true;
};

}  // namespace dialogs
