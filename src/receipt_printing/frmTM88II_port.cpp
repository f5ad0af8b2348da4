// frmTM88II: the frame of the documents written as ESC/POS bytes straight to an LPT or COM port,
// and the number slip.
#include <stdexcept>

#include "base/basADODB.h"
#include "base/basBase.h"
#include "base/fdHX6.h"
#include "platform/PortSink.h"
#include "platform/Ui.h"
#include "receipt_printing/PortText.h"
#include "receipt_printing/frmTM88II.h"

using receipt::EscPosWriter;
using receipt::EscWord;

// Table of the port documents, built on first use and kept from then on. Each entry gives the
// method name, the log name, how errors are reported, when the printer is reset, the ESC/POS words
// that end the document, and whether PortBytes writes those end words itself. The two station
// entries leave that flag false; their end words are passed to WriteStationList and
// WriteStationItem instead.
const std::vector<frmTM88II::PortRule>& frmTM88II::PortRules() {
    using basBase::ErrReport;
    using W = EscWord;
    static const std::vector<PortRule> rules = {
        {"TM_LptKLIST",
         "frmTM88II_TM_LptKLIST",
         ErrReport::Box,
         PortInit::AfterRead,
         {{W::LineSpacing, {100}}, {W::Feed, {4}}, {W::Cut, {}}},
         true},
        {"TM_LPTKPort",
         "frmTM88II_TM_LPTKPort",
         ErrReport::Silent,
         PortInit::AfterRead,
         {{W::Feed, {5}}, {W::Cut, {}}},
         false},
        {"TM_LPTKPortItem",
         "frmTM88II_TM_LPTKPortItem",
         ErrReport::Box,
         PortInit::Never,
         {{W::Feed, {5}}, {W::Cut, {}}},
         false},
        {"TM_LPTtogo",
         "frmTM88II_TM_LPTtogo",
         ErrReport::Silent,
         PortInit::AtOpening,
         {{W::Feed, {5}}, {W::Cut, {}}},
         true},
        {"TM_LPTorder",
         "frmTM88II_TM_LPTorder",
         ErrReport::Silent,
         PortInit::AfterRead,
         {{W::NormalSize, {}}, {W::Feed, {4}}, {W::Cut, {}}},
         true},
        {"TM_LPTpack",
         "frmTM88II_TM_LPTpack",
         ErrReport::Silent,
         PortInit::AfterRead,
         {{W::Feed, {4}}, {W::Cut, {}}},
         true},
        {"TM_LPTCheck",
         "TM_lptCheck",
         ErrReport::Box,
         PortInit::AtOpening,
         {{W::CjkSpacing, {0, 0}}, {W::Feed, {4}}, {W::Cut, {}}},
         true},
    };
    return rules;
}

// A linear search by exact method name. A name with no entry throws std::logic_error.
const frmTM88II::PortRule& frmTM88II::PortRuleOf(const QString& method) {
    for (const PortRule& r : PortRules())
        if (method == QLatin1String(r.method)) return r;
    throw std::logic_error("no port rule for " + method.toStdString());
}

// Sends the initialise word, waits half a second, and then sets left alignment.
void frmTM88II::PortOpening(EscPosWriter& out) {
    out.put(EscWord::Initialise);
    basBase::Wait(0.5f);
    out.put(EscWord::LeftAlign);
}

// Calls Load first, so the read and write steps see the loaded settings. When m_portSink is set,
// bytes go there without checking or opening pvLPTport. Otherwise a port that is not ready shows a
// box and returns false. A ready port is opened as a PortSink for this one document.
bool frmTM88II::PortDocument(const PortRule& rule, const QString& pvLPTport,
                             const std::function<bool()>& read,
                             const std::function<bool(EscPosWriter&)>& write) {
    Load();
    if (m_portSink) return PortBytes(rule, *m_portSink, {}, read, write);
    if (!basBase::IsPortReady(pvLPTport)) {
        platform::ui().msgBox(QStringLiteral("連接埠無法使用:") + pvLPTport, platform::vbOKOnly,
                              basBase::gsAppTitle);
        return false;
    }
    platform::PortSink port;
    const bool result = PortBytes(
        rule, port, [&] { port.open(pvLPTport); }, read, write);
    // Closed as soon as PortBytes returns, whatever its result.
    port.close();
    return result;
}

// Runs every step inside GuardLocal, reporting errors as rule.report says. The order is: open, the
// reset at opening, read, the reset after reading, write, and then the end words when
// rule.frameEnds is set. A failed read returns before the write step, so a document whose reset
// comes after reading puts nothing through out when its data is missing.
bool frmTM88II::PortBytes(const PortRule& rule, platform::ByteSink& sink, const std::function<void()>& open,
                          const std::function<bool()>& read,
                          const std::function<bool(EscPosWriter&)>& write) {
    bool result = false;
    basADODB::GuardLocal(
        QString::fromLatin1(rule.logName),
        [&] {
            if (open) open();
            EscPosWriter out(sink);
            if (rule.init == PortInit::AtOpening) PortOpening(out);
            if (!read()) return;
            if (rule.init == PortInit::AfterRead) PortOpening(out);
            if (!write(out)) return;
            if (rule.frameEnds) out.put(rule.end);
            // result turns true only when every step got through. An early return leaves it false.
            result = true;
        },
        rule.report);
    return result;
}

// Number slip for a table. The read step has nothing to load and always succeeds, and the rule
// resets the printer at opening. It prints the table name and sequence at double size, the
// ordering time and the business date. A null pvTblSeq prints an empty sequence.
bool frmTM88II::TM_LPTtogo(const QString& pvTblName, const QVariant& pvTblSeq, const QString& pvOrderTime,
                           const QString& pvLPTport) {
    return PortDocument(
        PortRuleOf(QStringLiteral("TM_LPTtogo")), pvLPTport, [] { return true; },
        [&](EscPosWriter& out) {
            out.put(EscWord::DoubleSize);
            out.put(receipt::LayText("  <號碼單> " + pvTblName, out.columns()));
            out.put(EscWord::NormalSize);
            out.emptyLine();
            out.put(receipt::CaptionLines("  點單時間:", pvOrderTime, out.columns()));
            out.emptyLine();
            out.emptyLine();
            out.put(EscWord::DoubleSize);
            out.put(receipt::CaptionLines(
                "        序號: ", pvTblSeq.isNull() ? QString() : pvTblSeq.toString(), out.columns()));
            out.put(EscWord::NormalSize);
            // A line of 20 dashes indented by 13 spaces, at normal size below the sequence.
            out.put(receipt::LayText(QString(13, QLatin1Char(' ')) + QString(20, QLatin1Char('-')),
                                     out.columns()));
            out.emptyLine();
            out.put(receipt::DateLine(fdHX6::settings().gsOPDate, out.columns()));
            return true;
        });
}
