/*
 * Edits the message kept for the stores in one modal form that exists once for the program.
 * ShowForm loads the last stored message from the HX60 settings, shows the form, and on return
 * keeps at most 512 characters. It hands them to the caller only on 確定 and stores them in either
 * case. Load and Save go through the replaceable CommonDialog1 file picker and through LoadText
 * and SaveText, which bring line ends to CRLF and refuse files or texts that the text checks
 * reject.
 */
#include "dialogs/fmMsgEdit.h"

#include <QFileDialog>
#include <QFrame>
#include <QPlainTextEdit>
#include <QPushButton>

#include "base/Guard.h"
#include "base/UserText.h"
#include "base/basBase.h"
#include "platform/SaveDialog.h"
#include "platform/SettingsStore.h"
#include "platform/TextFileForm.h"
#include "platform/Twips.h"
#include "platform/Ui.h"
#include "platform/WholeFile.h"

namespace dialogs {

namespace {
// The cap counts UTF-16 characters of the CRLF text, so each line break uses two.
constexpr int kStoredChars = 512;

// A refusal of the file's form or content, in a box.
void refuseFile(const QString& text) {
    // The text is kept in basBase::gvMsg as well as shown.
    basBase::gvMsg = text;
    platform::ui().msgBox(text, platform::vbOKOnly | platform::vbExclamation, basBase::gsAppTitle);
}

std::optional<QString> askFile(bool save, const QString& title, const QString& filter, const QString& last) {
    QFileDialog dlg(nullptr, title, last, platform::SaveDialog::qtFilter(filter));
    dlg.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // AnyFile lets even the open dialog return a name that does not exist; LoadText then fails its
    // IsFile check.
    dlg.setFileMode(QFileDialog::AnyFile);
    // Overwriting is not confirmed here; SaveText's own checks decide whether an existing file may
    // be replaced.
    dlg.setOption(QFileDialog::DontConfirmOverwrite, true);
    if (!last.isEmpty()) dlg.selectFile(last);
    // Cancel or an empty selection gives nullopt, which the buttons report as no file name.
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return std::nullopt;
    return dlg.selectedFiles().front();
}
}  // namespace

fmMsgEdit& fmMsgEdit::instance() {
    // Created on first use and never deleted, so m_lastFile and the text survive between showings.
    static fmMsgEdit* form = new fmMsgEdit();
    return *form;
}

fmMsgEdit::fmMsgEdit() {
    setObjectName("fmMsgEdit");
    setWindowTitle(QStringLiteral("編輯即時訊息"));
    setWindowFlags(Qt::Window);
    setFont(formFont(QStringLiteral("新細明體"), 12));
    resize(platform::twipsToPx(7515), platform::twipsToPx(5775 - 405));
    // The buttons call the picker through this member, never askFile directly, so it can be
    // replaced.
    CommonDialog1 = askFile;

    vsElastic1 = new QFrame(this);
    vsElastic1->setObjectName("vsElastic1");
    txtMsg = new QPlainTextEdit(vsElastic1);
    txtMsg->setObjectName("txtMsg");
    txtMsg->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    txtMsg->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    txtMsg->setTabChangesFocus(true);
    cmdLoad = makeButton(vsElastic1, "cmdLoad", QStringLiteral("載入"));
    cmdSave = makeButton(vsElastic1, "cmdSave", QStringLiteral("存檔"));
    cmdOK = makeButton(vsElastic1, "cmdOK", QStringLiteral("確定"));
    cmdCancel = makeButton(vsElastic1, "cmdCancel", QStringLiteral("取消"));
    setTabOrder(txtMsg, cmdLoad);
    setTabOrder(cmdLoad, cmdSave);
    setTabOrder(cmdSave, cmdCancel);
    setTabOrder(cmdCancel, cmdOK);

    connect(cmdOK, &QPushButton::clicked, this, [this] {
        fvCancel = false;
        // fvCancel records which button hid the form; ShowForm reads it after showModal returns.
        hide();
    });
    connect(cmdCancel, &QPushButton::clicked, this, [this] {
        fvCancel = true;
        hide();
    });
    connect(cmdLoad, &QPushButton::clicked, this, [this] { cmdLoad_Click(); });
    connect(cmdSave, &QPushButton::clicked, this, [this] { cmdSave_Click(); });
}

void fmMsgEdit::resizeEvent(QResizeEvent* e) {
    ModalForm::resizeEvent(e);
    // The panel fills the form; the text box takes what the button row leaves.
    const int w = width(), h = height();
    vsElastic1->setGeometry(0, 0, w, h);
    // Sizes are twips converted to pixels.
    const int pad = platform::twipsToPx(120), btnH = platform::twipsToPx(525);
    const int btnTop = h - btnH - platform::twipsToPx(150);
    txtMsg->setGeometry(pad, platform::twipsToPx(90), std::max(0, w - 2 * pad),
                        std::max(0, btnTop - platform::twipsToPx(225)));
    // Left edges in twips of the four buttons, in the same order as btns.
    const int lefts[] = {150, 1680, 4410, 5940};
    QPushButton* btns[] = {cmdLoad, cmdSave, cmdOK, cmdCancel};
    for (int i = 0; i < 4; ++i)
        btns[i]->setGeometry(platform::twipsToPx(lefts[i]), btnTop, platform::twipsToPx(1425), btnH);
}

QString fmMsgEdit::text() const {
    QString t = txtMsg->toPlainText();
    // The text box uses "\n", while callers and files get CRLF. setText converts back, so a round
    // trip keeps the text.
    t.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    return t;
}

void fmMsgEdit::setText(const QString& t) {
    QString s = t;
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    txtMsg->setPlainText(s);
}

bool fmMsgEdit::ShowForm(QString& pvMsg) {
    // A second call while the form is open returns false at once.
    if (isShowing()) return false;
    bool result = false;
    const bool ran = basBase::Guard("fmMsgEdit_ShowForm", [&] {
        const QString section = basBase::gsAppTitle;
        setText(platform::SettingsStore::get("HX60", section, "SendMsg"));
        basBase::CenterForm(this);
        // The form starts as cancelled, so a title-bar close or any exit other than 確定 gives
        // false.
        fvCancel = true;
        showModal();
        // For example, 600 characters keep the first 512; the cut comes after the CRLF conversion.
        const QString kept = text().left(kStoredChars);
        if (!fvCancel) {
            pvMsg = kept;
            result = true;
        }
        // A text that cannot be kept for the next edit is reported; the confirmed one still goes
        // to the caller.
        basBase::Guard("fmMsgEdit_ShowForm", [&] { basBase::SaveSetting("HX60", section, "SendMsg", kept); });
    });
    // The result is also false when the outer guard caught an error.
    return ran && result;
}

void fmMsgEdit::Form_TitleBarClose() {
    // Same effect as 取消.
    fvCancel = true;
}

bool fmMsgEdit::LoadText(const QString& pvTextFile, QString& pvText) {
    // A missing file gives false without a message.
    if (!basBase::IsFile(pvTextFile)) return false;
    return basBase::GuardValue("fmMsgEdit_LoadText", false, [&] {
        const std::optional<platform::TextFileText> file = platform::TextFileForm::readFile(pvTextFile);
        // Error 75 is caught by GuardValue, which then yields false.
        if (!file) throw RunError(75, QStringLiteral("Path/File access error"));
        if (!file->read()) {
            // The refusal names the form the file most likely has.
            refuseFile(platform::TextFileForm::unreadText(pvTextFile, file->likelyForm));
            return false;
        }
        const QString& content = file->text;
        QString out;
        // The extra room, one character per 16, covers lone CRs that grow into CRLF.
        out.reserve(content.size() + content.size() / 16);
        for (qsizetype i = 0; i < content.size(); ++i) {
            const QChar c = content[i];
            // A lone CR and a CRLF both become CRLF; a lone LF passes through unchanged. For
            // example, "a\rb\r\nc\r\n" becomes "a\r\nb\r\nc".
            if (c == '\r') {
                out += QStringLiteral("\r\n");
                if (i + 1 < content.size() && content[i + 1] == '\n') ++i;
            } else {
                out += c;
            }
        }
        // One trailing line end is dropped, matching the CRLF that SaveText appends.
        if (out.endsWith(QStringLiteral("\r\n"))) out.chop(2);
        pvText = out;
        return true;
    });
}

bool fmMsgEdit::SaveText(const QString& pvTextFile, const QString& pvText) {
    // An empty file name or an empty text writes nothing and gives false, without a message.
    if (pvTextFile.isEmpty() || pvText.isEmpty()) return false;
    // The file holds a message for the stores, in CP950: a text no message frame can carry is not
    // written (a NUL would not even read back).
    if (!basBase::TextUsable(pvText, basBase::TextUse::Frame)) return false;
    return basBase::GuardValue("fmMsgEdit_SaveText", false, [&] {
        // Another program may write the file meanwhile: the look at what it holds and the write
        // are one step under its lock.
        const platform::FileLock lock(pvTextFile);
        // The lock is held until the scope ends, which is after the write.
        if (!lock) throw RunError(75, lock.error());
        // A file whose text was not read, or read with characters lost, is never saved over.
        if (basBase::IsFile(pvTextFile))
            if (const std::optional<platform::TextFileText> old =
                    platform::TextFileForm::readFile(pvTextFile))
                if (const QString why = platform::TextFileForm::unsaveableText(pvTextFile, *old);
                    !why.isEmpty()) {
                    refuseFile(why);
                    return false;
                }
        // The text is written in the Ansi form with one CRLF added, which LoadText strips again.
        const platform::FileWrite written = platform::WholeFile::write(
            pvTextFile,
            platform::TextFileForm::bytes(pvText + QStringLiteral("\r\n"), platform::TextForm::Ansi));
        if (!written) throw RunError(75, written.error);
        return true;
    });
}

void fmMsgEdit::cmdLoad_Click() {
    basBase::Guard("fmMsgEdit_cmdLoad_Click", [&] {
        const std::optional<QString> name =
            CommonDialog1(false, QStringLiteral("開啟訊息檔"), QStringLiteral("訊息檔|*.txt"), m_lastFile);
        if (!name || name->isEmpty()) {
            platform::ui().msgBox(QStringLiteral("未指定檔名"), platform::vbCritical, basBase::gsAppTitle);
            return;
        }
        // The name is remembered as the starting name for the next load or save dialog.
        m_lastFile = *name;
        QString loaded;
        // Any LoadText failure, a missing file included, shows the same box.
        if (LoadText(*name, loaded))
            setText(loaded);
        else
            platform::ui().msgBox(QStringLiteral("無法開啟SQL指令檔"), platform::vbCritical,
                                  basBase::gsAppTitle);
    });
}

void fmMsgEdit::cmdSave_Click() {
    basBase::Guard("fmMsgEdit_cmdSave_Click", [&] {
        const std::optional<QString> name =
            CommonDialog1(true, QStringLiteral("訊息存檔"), QStringLiteral("訊息檔|*.TXT"), m_lastFile);
        if (!name || name->isEmpty()) {
            platform::ui().msgBox(QStringLiteral("未指定檔名"), platform::vbCritical, basBase::gsAppTitle);
            return;
        }
        m_lastFile = *name;
        // The text is checked first so the user sees why it is refused; SaveText would only return
        // false.
        if (const QString why = basBase::TextRefusal(QStringLiteral("訊息"), text(), basBase::TextUse::Frame);
            !why.isEmpty()) {
            platform::ui().msgBox(why + QStringLiteral(", 無法存檔"), platform::vbCritical,
                                  basBase::gsAppTitle);
            return;
        }
        // Every false from SaveText shows this box, including after an existing file was refused
        // in its own box.
        if (!SaveText(*name, text()))
            platform::ui().msgBox(QStringLiteral("SQL指令存檔失敗"), platform::vbCritical,
                                  basBase::gsAppTitle);
    });
}

}  // namespace dialogs
