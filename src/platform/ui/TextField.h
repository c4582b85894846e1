#pragma once
// TextField: a one-line text input on QLineEdit.
//
// Every change the user makes (typing, deleting, pasting, input-method
// text, the clear button) goes through one path: the text is first cut down
// to what the keyboard type can type (KeyboardType: the number pad types
// digits only ...), capitalised when asked, and then offered to the
// delegate's shouldChangeCharacters(range, replacement) (UTF-16 offsets, as
// QString counts); only an accepted change is applied. A field may carry an
// input rule over its whole text (setInputRule): it is asked first, and
// text the keyboard type cannot type is then refused whole rather than cut
// down. Programmatic setText() does none of this. Undo, redo, drag and
// drop and the context menu are off, since they would bypass that path;
// what the line edit changes by itself (a middle click's paste of the
// desktop's selection, a key of the desktop's scheme that deletes a word
// or the line) is taken back and offered through it on the next pass of
// the event loop, before any further input.
//
// Secure entry shows bullets and refuses copying. A text longer than the
// field shows its beginning, ended by an ellipsis, until it is edited.
// Editing begins when the
// field becomes first responder (a click, or becomeFirstResponder()) and
// ends when it resigns; the keyboard area shows the field's input view or
// the system keyboard stand-in meanwhile.

#include "platform/ui/Control.h"
#include "platform/ui/TextInput.h"

#include <QtCore/QPointer>

#include <functional>
#include <utility>

class Button;
class QLineEdit;
class TextField;

class TextFieldDelegate : public TextInputDelegate<TextField> {
public:
    virtual bool shouldChangeCharacters(TextField& field, int location, int length, const QString& replacement)
    {
        Q_UNUSED(field);
        Q_UNUSED(location);
        Q_UNUSED(length);
        Q_UNUSED(replacement);
        return true;
    }
    virtual bool shouldClear(TextField& field) { Q_UNUSED(field); return true; }
    virtual bool shouldReturn(TextField& field) { Q_UNUSED(field); return true; }
};

class TextField : public TextInput<Control, TextField, TextFieldDelegate> {
public:
    enum class BorderStyle { None = 0, Line = 1, Bezel = 2, RoundedRect = 3 };
    enum class ViewMode { Never = 0, WhileEditing = 1, UnlessEditing = 2, Always = 3 };
    enum class Autocapitalization { None = 0, Words = 1, Sentences = 2, AllCharacters = 3 };

    // User info "object": the field (QObject*).
    static const QString kTextDidBeginEditingNotification;
    static const QString kTextDidChangeNotification;
    static const QString kTextDidEndEditingNotification;

    explicit TextField(const RectF& frame = RectF());

    [[nodiscard]] QString text() const;
    void setText(const QString& text);
    [[nodiscard]] QString placeholder() const;
    void setPlaceholder(const QString& placeholder);
    [[nodiscard]] BorderStyle borderStyle() const { return m_border; }
    void setBorderStyle(BorderStyle style);
    [[nodiscard]] ViewMode clearButtonMode() const { return m_clearMode; }
    void setClearButtonMode(ViewMode mode);
    // Secure entry: the text shows as dots, and every text the field lets
    // go of (as it is edited, set or cleared) is wiped first.
    [[nodiscard]] bool isSecureTextEntry() const { return m_secure; }
    void setSecureTextEntry(bool secure);
    [[nodiscard]] Autocapitalization autocapitalizationType() const { return m_autocap; }
    void setAutocapitalizationType(Autocapitalization type) { m_autocap = type; }
    [[nodiscard]] bool clearsOnBeginEditing() const { return m_clearsOnBegin; }
    void setClearsOnBeginEditing(bool clears) { m_clearsOnBegin = clears; }
    // Whether the font shrinks (down to the minimum size) for the text, or
    // the placeholder while there is no text, to fit the field's width.
    [[nodiscard]] bool adjustsFontSizeToFitWidth() const { return m_adjusts; }
    void setAdjustsFontSizeToFitWidth(bool adjusts);
    // A view at the field's right end (a search button), centred on its
    // height: the text and the clear button stop before it. The field
    // takes the view.
    [[nodiscard]] View* rightView() const { return m_rightView; }
    void setRightView(View* view);
    // The text as the field shows it while it is not being edited: cut
    // with an ellipsis where it does not fit the field's text area, at its
    // end unless the line-break mode says its start or its middle (the
    // whole text while editing, and for secure entry).
    [[nodiscard]] QString displayedText() const;
    // HeadTruncation, MiddleTruncation or TailTruncation (the default).
    [[nodiscard]] LineBreakMode lineBreakMode() const { return m_lineBreak; }
    void setLineBreakMode(LineBreakMode mode);
    void setMinimumFontSize(qreal size);
    [[nodiscard]] bool isEditing() const { return m_editing; }
    // While something over the screen has the keys (an open drop-down),
    // the field being edited shows neither its ring nor its caret; it stays
    // edited and shows them again when the keys come back. Editing's end
    // gives them back too.
    void setKeysElsewhere(bool elsewhere);
    [[nodiscard]] bool keysElsewhere() const { return m_keysElsewhere; }

    // Whether the field may hold a text, the whole text an edit (typing,
    // pasting, deleting, cutting) would leave. With a rule, an edit it
    // refuses changes nothing, and inserted text with characters the
    // keyboard type cannot type is refused whole instead of filtered: a
    // pasted "-500" on the number pad does not become 500. Asked before the
    // delegate; the empty text should pass (the clear button is not asked).
    // `over`, when given, says whether text typed into the whole text
    // (nothing selected) takes its place wherever the cursor stands (a
    // number field's lone "0" makes way for the digit typed); the rule then
    // judges the result.
    using InputRule = std::function<bool(const QString& text)>;
    using TypedOver = std::function<bool(const QString& text, const QString& typed)>;
    void setInputRule(InputRule rule, TypedOver over = {})
    {
        m_rule = std::move(rule);
        m_typedOver = std::move(over);
    }
    // Whether the rule takes the text (true without a rule).
    [[nodiscard]] bool acceptsText(const QString& text) const { return !m_rule || m_rule(text); }
    // Whether typing the field refused holds the typing after it: when
    // `holds(typed)` says so of typed text the field refused, later typing
    // and pasting at the cursor is refused as well, until the user edits
    // what the field holds (deletes from it, types over a selection,
    // clears it), its editing begins or ends, or its text is set. A number
    // field holds at a refused decimal point: the digits typed after the
    // point are a part the field cannot take, and joined to those before
    // it they would make another number ("1000.00" reading 100000). A
    // refused paste does not hold: it was refused whole.
    using TypingHold = std::function<bool(const QString& typed)>;
    void setTypingHold(TypingHold holds)
    {
        m_holds = std::move(holds);
        m_held = false;
    }
    // Whether the field refuses typing after a refused key (see above).
    [[nodiscard]] bool isTypingHeld() const { return m_held; }
    // What the text becomes once the typing is over (a number's point
    // with no digit after it dropped): applied as the editing ends, before
    // the delegate hears of it, and by finishTyping(). Not by setText().
    using EndOfTyping = std::function<QString(const QString& text)>;
    void setEndOfTyping(EndOfTyping end) { m_endOfTyping = std::move(end); }
    // Applies the end of typing now, for an action that reads the field
    // while it may still be edited (a form's submit button); the editing
    // goes on. True when the text changed.
    bool finishTyping();
    // What a paste types: the field's reading of the clipboard's text (a
    // code copied with its market), which then goes the way of any typing.
    using PasteReading = std::function<QString(const QString& pasted)>;
    void setPasteReading(PasteReading reading) { m_pasteReading = std::move(reading); }

    // What the user's typing does (also for custom keypads and tests):
    // filtered, offered to the delegate, applied at the cursor or over the
    // selection. False when nothing changed.
    bool insertText(const QString& text);
    // A paste of the clipboard's text (Ctrl+V): inserted as read.
    bool paste(const QString& text);
    bool deleteBackward();
    // Presses the return key.
    void returnKeyPressed();
    // Taps the clear button.
    void clearButtonTapped();

    [[nodiscard]] bool canBecomeFirstResponder() const override;

    // The line edit underneath (tests read what it displays).
    [[nodiscard]] QLineEdit* lineEdit() const;

    void layoutSubviews() override;
    // A click on the border or padding round the text begins editing as a
    // click on the text does.
    void touchesEnded(const TouchSet& touches, const TouchEvent& event) override;
    void drawRect(GraphicsContext& context, const RectF& rect) override;

private:
    friend class FieldLineEdit;
    bool replace(int location, int length, const QString& replacement) override;
    // Typed (held by a refused key the hold names) or pasted text, at the
    // cursor or over the selection.
    bool insert(const QString& text, bool typed);
    bool insertAtCursor(const QString& text);
    void fontDidChange() override;
    void textColorDidChange() override;
    void textAlignmentDidChange() override;
    void editingWillBegin() override;
    void editingDidBegin() override;
    void editingWillEnd() override;
    void editingDidEnd() override;
    bool deleteForward();
    void cutSelection();
    // Sets the line edit's text; for secure entry the text it replaces is
    // wiped.
    void setEditText(const QString& text);
    void textChanged();
    // Sends the actions of the control event, then posts the notification
    // unless an action deleted the field; false when one did.
    bool announce(quint32 event, const QString& notification);
    void updateClearButton();
    void applyFont();

    class FieldLineEdit* m_edit;
    Button* m_clearButton;
    QPointer<View> m_rightView;
    BorderStyle m_border = BorderStyle::None;
    ViewMode m_clearMode = ViewMode::Never;
    Autocapitalization m_autocap = Autocapitalization::Sentences;
    InputRule m_rule;
    TypedOver m_typedOver;
    PasteReading m_pasteReading;
    EndOfTyping m_endOfTyping;
    TypingHold m_holds;
    bool m_held = false;
    qreal m_minimumFontSize = 0;
    LineBreakMode m_lineBreak = LineBreakMode::TailTruncation;
    bool m_secure = false;
    bool m_clearsOnBegin = false;
    bool m_adjusts = false;
    bool m_editing = false;
    bool m_keysElsewhere = false;
};
