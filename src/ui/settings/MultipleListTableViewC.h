#pragma once
// MultipleListTableViewC: the settings list in which every row carries its
// own check mark, drawn as an image at the row's right end; a tap toggles
// the row. The marks live in a dictionary keyed by the row title. The
// screen manager builds it once (table entry 9) and the settings menu
// refills it for each use: it reports every tap to its owner and asks the
// owner for the initial marks each time it has appeared.
//
// customImageCell: its row cell, with the check image view.
//
// Main thread only.

#include "platform/ui/ImageView.h"
#include "platform/ui/TableViewCell.h"
#include "ui/shell/UITableViewBaseController.h"

#include <QtCore/QPointer>
#include <QtCore/QVariantMap>

class AlertView;

class customImageCell : public TableViewCell {
public:
    customImageCell(Style style, const QString& reuseIdentifier);

    void setCustomImageCellImage(const QString& name);
    void setCustomImageCellFrame(const RectF& frame);
    void setCustomImageCellAlpha(qreal alpha);
    // The image's name, empty while none is set.
    [[nodiscard]] QString customImageName() const { return m_imageName; }
    [[nodiscard]] ImageView* customImageView() const { return m_imageView.data(); }
    [[nodiscard]] PointF getTouchPoint() const { return m_touchPt; }

    void touchesBegan(const TouchSet& touches, const TouchEvent& event) override;
    void prepareForReuse() override;

private:
    QPointer<ImageView> m_imageView;
    QString m_imageName;
    PointF m_touchPt;
};

class MultipleListTableViewC : public UITableViewBaseController {
public:
    static const QString kCheckOn;   // "checkon.png"
    static const QString kCheckOff;  // "checkoff.png"

    explicit MultipleListTableViewC(const QString& title);

    void setMaxCount(int count) { m_maxcount = count; }
    [[nodiscard]] int getMaxCount() const { return m_maxcount; }
    // Replaces the marks and draws them on the cells in view of `list`.
    void setSelState(UITableViewBaseController* list, const QVariantMap& dic);
    [[nodiscard]] const QVariantMap& getSelStateInfo() const { return m_stateDictionary; }
    [[nodiscard]] bool isTicked(const QString& title) const { return m_stateDictionary.value(title).toInt() != 0; }
    void performCancel();

    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    TableViewCell* cellForRow(TableView& table, const IndexPath& indexPath) override;
    void didSelectRow(TableView& table, const IndexPath& indexPath) override;

private:
    QVariantMap m_stateDictionary;
    int m_maxcount = 0;
    QPointer<AlertView> m_tipAert;
};
