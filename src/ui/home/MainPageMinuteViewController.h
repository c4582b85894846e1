#pragma once
// MainPageMinuteViewController: the small controller of the home screen's
// mini minute chart. It remembers which security the chart was drawn for,
// so that the home screen clears the chart only when the security changes
// (clearMinuteViewsData), switches the chart's redrawing on and off as the
// home screen is shown and hidden (setUpdateState), and turns a tap on the
// chart into the router's opening of the list that belongs to the home
// panel's current list kind (listViewTag, a function id).
//
// Created by the home screen and kept as long as it. Main thread only.

#include "ui/shell/ViewBaseController.h"

#include <QtCore/QPointer>

class MainPageMinuteView;

class MainPageMinuteViewController : public ViewBaseController {
public:
    static constexpr int kChartHeight = 160;
    static constexpr int kDefaultListViewTag = 1025;

    MainPageMinuteViewController();
    ~MainPageMinuteViewController() override;

    [[nodiscard]] MainPageMinuteView* minuteView() const;
    [[nodiscard]] QString stk_code() const { return m_stkCode; }
    void setStk_code(const QString& code) { m_stkCode = code; }
    [[nodiscard]] int listViewTag() const { return m_listViewTag; }
    void setListViewTag(int tag) { m_listViewTag = tag; }

    // True when the chart was cleared (the caller then starts its spinner):
    // the engine's current code differs from the one drawn, or `force`.
    bool clearMinuteViewsData(bool force);
    void setUpdateState(bool update);

    void loadSelfView() override;
    // A tap on the chart: the router opens the list of listViewTag on the
    // next turn of the run loop.
    void onClicked(View* view, const QVariant& userdata) override;
    void onDoubleClicked(View* view, const QVariant& userdata) override;

private:
    QPointer<MainPageMinuteView> m_minuteView;
    QString m_stkCode;
    int m_listViewTag = kDefaultListViewTag;
};
