#pragma once
// A CUPS server of a test's own: cupsd run in the foreground on a configuration folder, spool and
// socket of its own, so no service, queue or setting of the system is used or changed. The server
// is stopped by its pid when the object goes or stop() runs (also when the test failed), and with
// the test process should that die first.
//
// Its queues are CUPS-PDF queues. The CUPS-PDF backend reads its settings only from the system's
// folder (/etc/cups, per queue name), so a queue of a name of its own runs on the backend's
// built-in settings: the PDF lands in the backend's folder for the job's user
// (/var/spool/cups-pdf/<user>), named after the job's title and number. waitForPdf moves it into
// the test's folder; stop() removes whatever of this server's is left there and the backend's
// log of each queue. The backend runs only under a server started as root.
//
// The backend makes its PDF with ghostscript, which draws the glyphs of some fonts as pictures
// that carry no characters, so the text of a printed PDF is read from the document the queue was
// given, and the printed pages are compared with that document's pages as pictures.
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

namespace testsupport {

class PrivateCups {
  public:
    PrivateCups();
    ~PrivateCups();
    PrivateCups(const PrivateCups&) = delete;
    PrivateCups& operator=(const PrivateCups&) = delete;

    // Starts the server and points this process's CUPS clients at it (CUPS_SERVER, which Qt's
    // printer list reads the first time it asks for printers: start before that). Empty when the
    // server answers; else why it does not.
    QString start();
    void stop();

    // A name for queues and job titles that no other run of the test uses at the same time
    // (letters and digits, lower case, so it stays whole in the backend's file names).
    QString token() const { return m_token; }

    // Adds a started CUPS-PDF queue that accepts jobs, the server's default when asked. Empty, or
    // why it could not be added.
    QString addPdfQueue(const QString& name, bool makeDefault = false);
    // Runs a CUPS command-line tool (lpadmin, cupsdisable, cupsreject, ...) against the server.
    // Empty when it succeeded, else its output.
    QString run(const QString& tool, const QStringList& args) const;

    // Number of jobs of a queue: every job, or only those not finished.
    int jobCount(const QString& queue, bool unfinishedOnly) const;
    // Waits at most timeoutMs for the newest job of the queue to finish, then moves the PDF the
    // backend wrote (its title begins with titleToken) to printed, and copies the document the
    // queue was given (the job's file, which the server keeps) to sent. Empty, or why there is no
    // PDF.
    QString waitForPdf(const QString& queue, const QString& titleToken, const QString& printed,
                       const QString& sent, int timeoutMs) const;
    // The last lines of the server's error log, for failure messages.
    QString logTail(int lines = 20) const;

  private:
    QString m_token;
    std::unique_ptr<QTemporaryDir> m_dir;
    QProcess m_cupsd;
    QString m_socket;
    QStringList m_queues;
};

}  // namespace testsupport
