#pragma once
// What TextField and TextView share: the delegate's begin/end questions and
// the editing life cycle around the first-responder slot and the keyboard
// area.
//
// TextInput<Base, Input, Delegate> stands between the view class the input
// derives from (Base: View or Control) and the input itself (Input, which
// derives from it). Editing begins in becomeFirstResponder(): the delegate
// may refuse, the current first responder must resign, then the editor
// takes the focus, the keyboard area shows the input view (or the system
// keyboard stand-in) and the delegate hears didBeginEditing. It ends in
// resignFirstResponder() (the delegate may refuse) or, without asking,
// forceResignFirstResponder(). The input adds its own steps in the
// editingWillBegin/DidBegin/WillEnd/DidEnd hooks; the DidBegin and DidEnd
// hooks are skipped when the delegate deleted the input.
//
// The font, text colour and alignment are kept here; the input shows a
// change in its ...DidChange hook.
//
// Main thread only. The delegate and the input view are not owned.

#include "platform/ui/Keyboard.h"
#include "platform/ui/Text.h"
#include "platform/ui/View.h"

#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtGui/QColor>
#include <QtGui/QFont>

template <class Input>
class TextInputDelegate {
public:
    virtual ~TextInputDelegate() = default;
    virtual bool shouldBeginEditing(Input& input) { Q_UNUSED(input); return true; }
    virtual void didBeginEditing(Input& input) { Q_UNUSED(input); }
    virtual bool shouldEndEditing(Input& input) { Q_UNUSED(input); return true; }
    virtual void didEndEditing(Input& input) { Q_UNUSED(input); }
};

template <class Widget, class Input>
class TextInputEditor;

template <class Base, class Input, class Delegate>
class TextInput : public Base {
public:
    [[nodiscard]] QFont font() const { return m_font; }
    void setFont(const QFont& font)
    {
        m_font = font;
        fontDidChange();
    }
    [[nodiscard]] QColor textColor() const { return m_textColor; }
    void setTextColor(const QColor& color)
    {
        m_textColor = color;
        textColorDidChange();
    }
    [[nodiscard]] TextAlignment textAlignment() const { return m_alignment; }
    void setTextAlignment(TextAlignment alignment)
    {
        m_alignment = alignment;
        textAlignmentDidChange();
    }
    [[nodiscard]] KeyboardType keyboardType() const { return m_keyboardType; }
    void setKeyboardType(KeyboardType type) { m_keyboardType = type; }
    [[nodiscard]] Delegate* delegate() const { return m_delegate; }
    void setDelegate(Delegate* delegate) { m_delegate = delegate; }
    // Shown in the keyboard area while editing, in place of the system
    // keyboard; not owned.
    [[nodiscard]] View* inputView() const { return m_inputView.data(); }
    void setInputView(View* view) { m_inputView = view; }

    bool becomeFirstResponder() override
    {
        if (this->isFirstResponder())
            return true;
        if (!this->canBecomeFirstResponder())
            return false;
        if (m_delegate && !m_delegate->shouldBeginEditing(input()))
            return false;
        if (Responder* current = Responder::firstResponder(); current && !current->resignFirstResponder())
            return false;
        this->takeFirstResponder();
        m_focusing = true;
        editor()->setFocus(Qt::OtherFocusReason);
        m_focusing = false;
        editingWillBegin();
        Keyboard::show(this, m_inputView.data(), m_keyboardType);
        const QPointer<View> self = this;
        if (m_delegate)
            m_delegate->didBeginEditing(input());
        if (self)
            editingDidBegin();
        return true;
    }

    bool resignFirstResponder() override
    {
        if (!this->isFirstResponder())
            return true;
        if (m_delegate && !m_delegate->shouldEndEditing(input()))
            return false;
        endEditingNow();
        return true;
    }

    void forceResignFirstResponder() override
    {
        if (this->isFirstResponder())
            endEditingNow();
    }

protected:
    TextInput(const RectF& frame, const QFont& font) : Base(frame), m_font(font) {}

    // An input destroyed while editing gives up the slot and the keyboard
    // and tells no one.
    ~TextInput() override
    {
        if (this->isFirstResponder()) {
            this->releaseFirstResponder();
            Keyboard::hide(this);
        }
    }

    // The Qt editor underneath, which takes the keyboard focus; the input
    // sets it once, in its constructor.
    [[nodiscard]] QWidget* editor() const { return m_editor; }
    void setEditor(QWidget* editor) { m_editor = editor; }

    // Applies a user's edit of the UTF-16 range (location, length) once the
    // delegate agreed; false when it did not or nothing changed.
    virtual bool replace(int location, int length, const QString& replacement) = 0;

    // Show the new font, colour or alignment in the editor.
    virtual void fontDidChange() = 0;
    virtual void textColorDidChange() = 0;
    virtual void textAlignmentDidChange() = 0;

    // The editor has the focus; the keyboard is not shown yet.
    virtual void editingWillBegin() {}
    // After the delegate's didBeginEditing.
    virtual void editingDidBegin() {}
    // The first-responder slot is given up; the editor still has the focus.
    virtual void editingWillEnd() {}
    // After the delegate's didEndEditing.
    virtual void editingDidEnd() {}

    // Ends editing without asking the delegate (its didEndEditing is called).
    void endEditingNow()
    {
        this->releaseFirstResponder();
        editingWillEnd();
        editor()->clearFocus();
        Keyboard::hide(this);
        const QPointer<View> self = this;
        if (m_delegate)
            m_delegate->didEndEditing(input());
        if (self)
            editingDidEnd();
    }

    // Deletes the character before `position` of the text, both halves of a
    // surrogate pair together; false at the start of the text.
    bool deleteCharacterBefore(int position)
    {
        if (position <= 0)
            return false;
        int length = 1;
        {
            // Let go of before the edit: the text it replaces must be the
            // field's alone, for a secure field to wipe it.
            const QString current = input().text();
            if (position >= 2 && current.at(position - 1).isLowSurrogate() && current.at(position - 2).isHighSurrogate())
                length = 2;
        }
        return replace(position - length, length, QString());
    }

    // Whether (location, length) lies within the text.
    [[nodiscard]] static bool rangeFits(const QString& text, int location, int length)
    {
        return location >= 0 && length >= 0 && location + length <= text.size();
    }

private:
    template <class, class>
    friend class TextInputEditor;

    Input& input() { return static_cast<Input&>(*this); }

    QWidget* m_editor = nullptr;
    QFont m_font;
    QColor m_textColor = Qt::black;
    TextAlignment m_alignment = TextAlignment::Left;
    KeyboardType m_keyboardType = KeyboardType::Default;
    Delegate* m_delegate = nullptr;
    QPointer<View> m_inputView;
    // Set while becomeFirstResponder() moves the focus, so that the editor
    // does not take that focus for a click.
    bool m_focusing = false;
};
