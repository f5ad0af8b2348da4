#pragma once
// The message editor: the text of a message for the stores, kept between uses in the per-user
// settings (at most 512 characters), loaded from and saved to ANSI text files.
#include <QString>
#include <functional>
#include <optional>

#include "dialogs/ModalForm.h"

class QFrame;
class QPlainTextEdit;
class QPushButton;

namespace dialogs {

class fmMsgEdit : public ModalForm {
    Q_OBJECT
  public:
    static fmMsgEdit& instance();

    // Shows the editor with the stored text; true when confirmed, pvMsg then holds the text (its
    // first 512 characters, which are stored whether confirmed or not).
    bool ShowForm(QString& pvMsg);
    // Reads a message file (CR LF or lone CR line ends; LF kept inside a line) into pvText; the
    // file's last line end is not part of the text, so what SaveText wrote reads back unchanged.
    // The file goes through the program's one text reader (platform::TextFileForm): ANSI, or UTF-8
    // after the byte-order mark; a file in another form (UTF-8 without the mark, UTF-16, bytes
    // that are no text) is refused with a box naming it and its form. False, pvText untouched,
    // when the file does not exist, cannot be read or is refused.
    static bool LoadText(const QString& pvTextFile, QString& pvText);
    // Writes pvText and one CR LF as ANSI text, replacing the file; false for an empty name or
    // text, a text a message frame cannot carry (basBase::TextUse::Frame; no file touched), or a
    // failed write. A file the reader refuses, or reads with characters lost, is not replaced: a
    // box says so.
    static bool SaveText(const QString& pvTextFile, const QString& pvText);

    // The file dialog: save or open, title, filter ("desc|pattern"), the name chosen last; returns
    // the chosen name, or nothing when cancelled. Tests replace it.
    using FileAsker = std::function<std::optional<QString>(bool save, const QString& title,
                                                           const QString& filter, const QString& last)>;
    FileAsker CommonDialog1;

    QFrame* vsElastic1;
    QPlainTextEdit* txtMsg;
    QPushButton* cmdLoad;
    QPushButton* cmdSave;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;

    // The text of the box with CR LF line ends.
    QString text() const;
    void setText(const QString& t);

  protected:
    void Form_TitleBarClose() override;
    void resizeEvent(QResizeEvent* e) override;

  private:
    fmMsgEdit();
    void cmdLoad_Click();
    void cmdSave_Click();
    bool fvCancel = true;
    QString m_lastFile;
};

}  // namespace dialogs
