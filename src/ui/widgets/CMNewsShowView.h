#pragma once
// The quote strip: a 50-point strip across the top of a screen showing one
// security's live quote over a background picture: name and code, the
// latest price in large type, the change and the change in percent,
// coloured by direction. Tapping it asks the host to open that security.
//
// CMNewsShowView is the market view that fills the labels from its data
// item (an INFO_ITEM_ROW) when drawn; CMNewsShowViewMini is the strip the
// option list screen shows for the option chain's underlying security: name
// line "name   code" (the code without its market letters) and the tap.
// The host sets the item and redraws when the quote changes.
//
// The delegate is not owned. Main thread only.

#include "market/model/INFO_ITEM_ROW.h"
#include "platform/ui/Image.h"
#include "ui/shell/ViewBase.h"

#include <QtCore/QVariantMap>

#include <optional>

class ImageView;
class Label;

class InfoCellOperation {
public:
    virtual ~InfoCellOperation() = default;
    // "code", "name" and "stockType" of the tapped security.
    virtual void InfoCellClick(const QVariantMap& info) = 0;
    virtual void InfoCellClickAtView(View* view) { Q_UNUSED(view); }
    virtual void InfoCellAnimationStop(View* view) { Q_UNUSED(view); }
    virtual void InfoCellShutDown(View* view) { Q_UNUSED(view); }
};

class CMNewsShowView : public ViewBase {
public:
    CMNewsShowView(const RectF& frame, ViewBaseController* controller, const Image& backgroundImg);

    void setDataItem(const INFO_ITEM_ROW& item) { m_dataItem = item; }
    void clearDataItem() { m_dataItem.reset(); }
    [[nodiscard]] const std::optional<INFO_ITEM_ROW>& dataItem() const { return m_dataItem; }
    [[nodiscard]] InfoCellOperation* delegate() const { return m_delegate; }
    void setDelegate(InfoCellOperation* delegate) { m_delegate = delegate; }

    void drawRect(GraphicsContext& context, const RectF& rect) override;

    Label* nameLabel;
    Label* newPrice;
    ImageView* arrowImgView;
    Label* amountName;
    Label* amountVaule;
    Label* zdLabel;
    Label* zfLabel;
    Label* lcLabel;
    Label* lczlabel;

protected:
    // The strip's layout over the background picture.
    void InitView(const Image& backgroundImg);
    std::optional<INFO_ITEM_ROW> m_dataItem;
    InfoCellOperation* m_delegate = nullptr;
};

class CMNewsShowViewMini : public CMNewsShowView {
public:
    using CMNewsShowView::CMNewsShowView;

    // "name   code" with the code's market letters dropped (codes of at
    // least three characters).
    [[nodiscard]] static QString nameLine(const QString& name, const QString& code);

    void drawRect(GraphicsContext& context, const RectF& rect) override;
    void touchesEnded(const TouchSet& touches, const TouchEvent& event) override;
};
