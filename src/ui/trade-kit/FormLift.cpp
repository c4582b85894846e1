/*
 * Moves a form's scroll view between offset 0 and the form's lift offset as editing passes among
 * its fields. watch hooks the begin and end of editing; began moves the content at once, while
 * ended defers to settle, which looks at where focus and the keyboard ring have gone before
 * dropping it. Fields and content are held by weak pointers, so they may be destroyed before the
 * lift.
 */
#include "ui/trade-kit/FormLift.h"

#include "platform/ui/KeyNavigation.h"
#include "platform/ui/Responder.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextField.h"

#include <QtCore/QTimer>

#include <algorithm>

namespace tradekit {

ScrollView* FormLift::content() const
{
    return m_content.data();
}

void FormLift::setContent(ScrollView* content, qreal offset)
{
    m_content = content;
    m_offset = offset;
}

void FormLift::watch(TextField* field)
{
    // A second registration would add the targets twice and run began and ended twice per edit.
    if (!field || contains(m_watched, field))
        return;
    m_watched.removeIf([](const QPointer<TextField>& kept) { return kept.isNull(); });
    m_watched.append(field);
    // The fields may outlive the form by a moment as its views go.
    const QPointer<QObject> alive(&m_alive);
    field->addTarget(Control::EditingDidBegin, [this, alive](Control& sender) {
        if (alive)
            began(dynamic_cast<TextField*>(&sender));
    });
    field->addTarget(Control::EditingDidEnd, [this, alive](Control& sender) {
        if (alive)
            ended(dynamic_cast<TextField*>(&sender));
    });
}

void FormLift::addFields(const QList<TextField*>& fields)
{
    m_fields.removeIf([](const QPointer<TextField>& kept) { return kept.isNull(); });
    for (TextField* field : fields) {
        watch(field);
        m_fields.append(field);
    }
}

bool FormLift::contains(const QList<QPointer<TextField>>& fields, const TextField* field)
{
    // The null test matters: a destroyed field leaves a null pointer in the list, which a null
    // argument would match.
    return field && std::any_of(fields.cbegin(), fields.cend(),
                                [field](const QPointer<TextField>& kept) { return kept.data() == field; });
}

bool FormLift::lifts(const TextField* field) const
{
    return contains(m_fields, field);
}

bool FormLift::holds(const View* view) const
{
    return view && m_content && view->isDescendantOfView(m_content.data());
}

void FormLift::began(TextField* field)
{
    if (holds(field))
        moveTo(lifts(field) ? m_offset : 0, true);
}

void FormLift::ended(TextField* field)
{
    if (!lifts(field) || !m_content)
        return;
    // Tab on to another lifted field begins its editing in this same pass.
    QTimer::singleShot(0, &m_alive, [this] { settle(); });
}

void FormLift::settle()
{
    // Runs on a later event loop pass than the end of editing, so the content may be gone by now.
    if (!m_content)
        return;
    auto* editing = dynamic_cast<View*>(Responder::firstResponder());
    if (lifts(dynamic_cast<TextField*>(editing)))
        return;
    if (holds(editing) && hiddenInPlace(editing))
        return;
    if (View* ring = keynav::selectedView(); holds(ring) && hiddenInPlace(ring))
        return;
    moveTo(0, true);
}

bool FormLift::hiddenInPlace(const View* view) const
{
    // Measured in content coordinates, so the present offset does not count: a bottom at 500 with
    // a visible height of 480 is hidden at offset 0.
    return view->convertRectToView(view->bounds(), m_content.data()).bottom() > m_content->bounds().height();
}

void FormLift::drop(bool animated)
{
    moveTo(0, animated);
}

void FormLift::moveTo(qreal y, bool animated)
{
    if (m_content && m_content->contentOffset().y() != y)
        m_content->setContentOffset(PointF(m_content->contentOffset().x(), y), animated);
}

} // namespace tradekit
