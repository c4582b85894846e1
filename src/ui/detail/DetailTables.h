#pragma once
// DetailTables: the fixed tables of the security detail screens, kept apart
// from the screens so that each can be read (and tested) on its own: the
// K-line period items, the function menu by security kind, the value bar's
// captions, the ex-rights captions, the information and F10 addresses, the
// marker placement and the wrap-around of paging.

#include "platform/ui/Geometry.h"

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QUrl>

class Button;
class MinuteView;

struct DetailFunctionMenu {
    enum class Kind { Stock, Index, Futures };
    Kind kind = Kind::Stock;
    QStringList titles;
    QStringList icons;
    int rows = 1;
    int columns = 1;
    qreal height = 60;
};

struct DetailCaptions {
    QString label1;
    QString label2;
    QString label3;
    QString label4;
};

class DetailTables {
public:
    // Item index of the period group to K-line cycle code; any other index
    // gives the day (7).
    [[nodiscard]] static int periodCycle(int itemIndex);
    // The period group's item of a cycle code (the day item for others).
    [[nodiscard]] static int periodItem(int cycle);
    [[nodiscard]] static const QStringList& periodTitles();
    [[nodiscard]] static const QStringList& indicatorTitles();

    // Types 7, 8 and 17.
    [[nodiscard]] static bool isFuturesKind(int stkType);
    // The market number of the code's first two letters (0 without a code).
    [[nodiscard]] static int marketOf(const QString& code);

    [[nodiscard]] static DetailFunctionMenu functionMenu(int stkType, int market);
    [[nodiscard]] static DetailCaptions captions(int stkType);
    // "前复权", "后复权", "除权".
    [[nodiscard]] static QString exRightsCaption(int mode);
    [[nodiscard]] static const QStringList& exRightsItems();

    // The information page of the security (the fixed futures page for the
    // futures kinds); invalid without a configured site or a usable code.
    [[nodiscard]] static QUrl infoPageUrl(int stkType, const QString& code);
    // The news page the minute chart's marker opens.
    [[nodiscard]] static QUrl newsPageUrl(int f10InfoIndex, const QString& code);
    // The two F10 pages the F10 prompt offers (company page, trader page).
    [[nodiscard]] static QUrl f10CompanyUrl(const QString& code);
    [[nodiscard]] static QUrl f10TraderUrl(const QString& code);

    // The marker button's frame for chart point p in the minute area r, the
    // centre kept `margin` inside r; a null rect when p.y is 0 (no marker).
    // A frame that would cover `keepClear` (a label) stands just above it.
    [[nodiscard]] static RectF markerFrame(const PointF& p, const RectF& r, qreal margin, qreal dx, qreal dy,
                                           const RectF& keepClear = RectF());
    // Puts the marker button at the markerFrame of the chart's marker point
    // in its minute area, clear of the chart's middle price label, moved by
    // `offset`; hidden when there is none.
    static void placeMarker(Button& button, const MinuteView& chart, const PointF& offset, qreal margin, qreal dx,
                            qreal dy);

    // Row after (direction 1) or before (0) row n of a list of `count`
    // rows, wrapping at both ends; -1 when nothing is to be done (bad row,
    // bad direction, one-row list).
    [[nodiscard]] static int steppedRow(int n, int count, int direction);
};
