#pragma once
// The self-selected list synchronisation of the trading side:
//
//   SynchCodes   (6)   through the market server's CRM service (1902) under
//                      the saved mobile user: select row 0 downloads and
//                      merges, 1 uploads, 2 downloads and replaces; it runs
//                      as soon as the screen appears
//   WTSynchCodes (81)  through the trading server under the session's
//                      customer: upload (13080) and download (13074, merged
//                      in front of the list)
//
// Downloaded lists are held to the self-selected list's 100 codes and saved.
// A request without an answer gives up after kAnswerSeconds with the
// time-out text; an answer that comes later is ignored.
// Main thread only.

#include "platform/Timer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "ui/shell/TradeSlots.h"
#include "ui/trade-framework/WTViewBaseController.h"

#include <QtCore/QPointer>
#include <QtCore/QStringList>

#include <functional>
#include <memory>

namespace tradelogin {

// The self-selected list after a download: `incoming` first, then (unless
// replacing) the codes held that it lacks, without repeats, at most 100.
[[nodiscard]] QStringList mergedSelfCodes(const QStringList& incoming, const QStringList& held, bool replace);

} // namespace tradelogin

class SynchScreen : public WTViewBaseController {
public:
    // As long as the settings' own list operations wait.
    static constexpr double kAnswerSeconds = 13.0;

    SynchScreen(const QString& className, const QString& title);

    [[nodiscard]] Label* statusLabel() const { return m_status; }
    void loadSelfView() override;

protected:
    // Adds a full-width button under the status text.
    Button* addButton(const QString& title, qreal y);
    void setStatus(const QString& text);
    // Takes a downloaded list into the self-selected list and saves it.
    static void takeCodes(const QStringList& codes, bool replace);
    // A request went out: unless answered() comes first, `giveUp` runs
    // after kAnswerSeconds and the status shows the time-out.
    void awaitAnswer(std::function<void()> giveUp);
    void answered();

    QPointer<Label> m_status;

private:
    std::unique_ptr<Timer> m_deadline;
};

class SynchCodes : public SynchScreen {
public:
    static constexpr int kSlot = tradeslot::kSynchCodes;

    SynchCodes();

    void setSelectRow(const QVariant& row) override;
    [[nodiscard]] int selectRow() const { return m_selectRow; }

    void showSelfView() override;
    void responseCrmSelfStock() override;

private:
    int m_selectRow = 0;
    int m_mode = 0;  // 1902 mode in progress, 0 none
};

class WTSynchCodes : public SynchScreen {
public:
    static constexpr int kSlot = tradeslot::kTradeSynchCodes;

    WTSynchCodes();

    [[nodiscard]] Button* uploadButton() const { return m_upload; }
    [[nodiscard]] Button* downloadButton() const { return m_download; }
    void upload();
    void download();

    void loadSelfView() override;
    void showSelfView() override;
    void responseC(int number, const QVariant& userobj) override;

private:
    QPointer<Button> m_upload;
    QPointer<Button> m_download;
    int m_waiting = 0;
};
