#pragma once
// The narrow two-column pick list at the bottom right, with only 取消: a click on a data row, or
// Enter or Space on one, picks it; the code and description come back in PickCode and PickDscp.
#include <QSqlQuery>
#include <QString>
#include <optional>

#include "dialogs/PickForm.h"

class QPushButton;

namespace dialogs {

class frmPickF2 : public PickForm {
    Q_OBJECT
  public:
    static frmPickF2& instance();

    // Shows the rows the caller put into fgCode; headings given are written after the columns are
    // sized.
    bool PickList(const std::optional<QString>& pvColHead1 = std::nullopt,
                  const std::optional<QString>& pvColHead2 = std::nullopt);
    // Lists a result; an empty result shows an empty list.
    bool PickRST(QSqlQuery& pRST, const std::optional<QString>& pvColHead1 = std::nullopt,
                 const std::optional<QString>& pvColHead2 = std::nullopt);
    // Lists what a statement on the local database selects and writes the pick into the caller's
    // text boxes (ptxt2 may be null).
    bool ShowPick(const QString& pvSQL, QObject* ptxt1, QObject* ptxt2 = nullptr,
                  const std::optional<QString>& pvLabel1 = std::nullopt,
                  const std::optional<QString>& pvLabel2 = std::nullopt);
    static bool FGLoad_NoRedraw(platform::Grid& pFG, const QString& pvSQL, long* pvRecCount = nullptr);

    QString PickCode;
    QString PickDscp;

    QPushButton* cmdCancel;

  protected:
    void Form_KeyDown(int& keyCode, int shift) override;

  private:
    frmPickF2();
    void beginPick();
    void pick();
    void takeCurrentRow();
    // Shows the list; after a pick, takes the current row into PickCode and PickDscp.
    bool showAndTake();
    bool fvCancelPick = true;
};

}  // namespace dialogs
