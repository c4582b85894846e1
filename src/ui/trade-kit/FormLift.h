#pragma once
// FormLift: moves a form's scroll view up while one of its low fields is
// edited, as the phone scrolled a form above its keyboard, and back in
// place when the editing leaves them.
//
// A lifted field that begins editing puts the content at the form's
// offset; another watched field of the content (the form base watches
// every field it takes) that begins editing puts it back at 0. When the
// editing of a lifted field ends, the content goes back to 0 on the next
// pass of the event loop (so that Tab from one lifted field to the next
// does not move it), unless a lifted field is being edited by then, or
// the view now edited or ringed by the keyboard (Tab on to a button) would
// lie below the content's visible part at 0: then it stays where it is,
// in sight. drop() puts it back at once (Return, the keyboard's close
// button, the form left).
//
// Main thread only.

#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QPointer>

class ScrollView;
class TextField;
class View;

namespace tradekit {

class FormLift {
public:
    FormLift() = default;
    FormLift(const FormLift&) = delete;
    FormLift& operator=(const FormLift&) = delete;

    // The content that moves, and where it goes while a lifted field is
    // edited.
    void setContent(ScrollView* content, qreal offset);
    // A field whose editing moves the content (every field of the form).
    void watch(TextField* field);
    // Fields whose editing lifts the content (watched from now on).
    void addFields(const QList<TextField*>& fields);
    [[nodiscard]] bool lifts(const TextField* field) const;
    [[nodiscard]] ScrollView* content() const;

    // Back at 0 now.
    void drop(bool animated = true);

private:
    void began(TextField* field);
    void ended(TextField* field);
    // Where the content belongs once the editing moved on.
    void settle();
    void moveTo(qreal y, bool animated);
    // Whether a view of the content lies below its visible part at 0.
    [[nodiscard]] bool hiddenInPlace(const View* view) const;
    [[nodiscard]] bool holds(const View* view) const;
    [[nodiscard]] static bool contains(const QList<QPointer<TextField>>& fields, const TextField* field);

    QPointer<ScrollView> m_content;
    QList<QPointer<TextField>> m_fields;
    QList<QPointer<TextField>> m_watched;
    qreal m_offset = 0;
    // Goes with the lift: what the deferred settling and the fields'
    // actions hang on.
    QObject m_alive;
};

} // namespace tradekit
