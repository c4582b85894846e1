#pragma once
// TextField: a one-line text input on QLineEdit.
//
// Every change the user makes (typing, deleting, pasting, input-method
// text, the clear button) goes through one path: the text is first cut down
// to what the keyboard type can type (KeyboardType: the number pad types
// digits only ...), capitalised when asked, and then offered to the
// delegate's shouldChangeCharacters(range, replacement) (UTF-16 offsets, as
// QString counts); only an accepted change is applied. Programmatic
// setText() does neither. Undo, redo, drag and drop and the context menu are
// off, since they would bypass that path.
//
// Secure entry shows bullets and refuses copying. Editing begins when the
// field becomes first responder (a click, or becomeFirstResponder()) and
// ends when it resigns; the keyboard area shows the field's input view or
// the system keyboard stand-in meanwhile.

#include "platform/ui/Control.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Text.h"

#include <QtCore/QPointer>
#include <QtGui/QFont>

class Button;
class QLineEdit;
class TextField;

class TextFieldDelegate {
public:
    virtual ~TextFieldDelegate() = default;
    virtual bool shouldBeginEditing(TextField& field) { Q_UNUSED(field); return true; }
    virtual void didBeginEditing(TextField& field) { Q_UNUSED(field); }
    virtual bool shouldEndEditing(TextField& field) { Q_UNUSED(field); return true; }
    virtual void didEndEditing(TextField& field) { Q_UNUSED(field); }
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

class TextField : public Control {
public:
    enum class BorderStyle { None = 0, Line = 1, Bezel = 2, RoundedRect = 3 };
    enum class ViewMode { Never = 0, WhileEditing = 1, UnlessEditing = 2, Always = 3 };
    enum class Autocapitalization { None = 0, Words = 1, Sentences = 2, AllCharacters = 3 };

    // User info "object": the field (QObject*).
    static const QString kTextDidBeginEditingNotification;
    static const QString kTextDidChangeNotification;
    static const QString kTextDidEndEditingNotification;

    explicit TextField(const RectF& frame = RectF());
    ~TextField() override;

    [[nodiscard]] QString text() const;
    void setText(const QString& text);
    [[nodiscard]] QString placeholder() const;
    void setPlaceholder(const QString& placeholder);
    [[nodiscard]] QFont font() const { return m_font; }
    void setFont(const QFont& font);
    [[nodiscard]] QColor textColor() const { return m_textColor; }
    void setTextColor(const QColor& color);
    [[nodiscard]] TextAlignment textAlignment() const { return m_alignment; }
    void setTextAlignment(TextAlignment alignment);
    [[nodiscard]] BorderStyle borderStyle() const { return m_border; }
    void setBorderStyle(BorderStyle style);
    [[nodiscard]] ViewMode clearButtonMode() const { return m_clearMode; }
    void setClearButtonMode(ViewMode mode);
    [[nodiscard]] KeyboardType keyboardType() const { return m_keyboardType; }
    void setKeyboardType(KeyboardType type) { m_keyboardType = type; }
    [[nodiscard]] bool isSecureTextEntry() const { return m_secure; }
    void setSecureTextEntry(bool secure);
    [[nodiscard]] Autocapitalization autocapitalizationType() const { return m_autocap; }
    void setAutocapitalizationType(Autocapitalization type) { m_autocap = type; }
    [[nodiscard]] bool clearsOnBeginEditing() const { return m_clearsOnBegin; }
    void setClearsOnBeginEditing(bool clears) { m_clearsOnBegin = clears; }
    [[nodiscard]] bool adjustsFontSizeToFitWidth() const { return m_adjusts; }
    void setAdjustsFontSizeToFitWidth(bool adjusts);
    void setMinimumFontSize(qreal size);
    [[nodiscard]] TextFieldDelegate* delegate() const { return m_delegate; }
    void setDelegate(TextFieldDelegate* delegate) { m_delegate = delegate; }
    // Shown in the keyboard area while editing, in place of the system
    // keyboard; not owned.
    [[nodiscard]] View* inputView() const { return m_inputView.data(); }
    void setInputView(View* view) { m_inputView = view; }
    [[nodiscard]] bool isEditing() const { return m_editing; }

    // What the user's typing does (also for custom keypads and tests):
    // filtered, offered to the delegate, applied at the cursor or over the
    // selection. False when nothing changed.
    bool insertText(const QString& text);
    bool deleteBackward();
    // Presses the return key.
    void returnKeyPressed();
    // Taps the clear button.
    void clearButtonTapped();

    [[nodiscard]] bool canBecomeFirstResponder() const override;
    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;
    void forceResignFirstResponder() override;

    // The line edit underneath (tests read what it displays).
    [[nodiscard]] QLineEdit* lineEdit() const;

    void layoutSubviews() override;
    void drawRect(GraphicsContext& context, const RectF& rect) override;

private:
    friend class FieldLineEdit;
    bool replace(int location, int length, const QString& replacement);
    bool deleteForward();
    void cutSelection();
    void textChanged();
    void endEditingNow();
    void updateClearButton();
    void applyFont();

    class FieldLineEdit* m_edit;
    Button* m_clearButton;
    QFont m_font;
    QColor m_textColor = Qt::black;
    TextAlignment m_alignment = TextAlignment::Left;
    BorderStyle m_border = BorderStyle::None;
    ViewMode m_clearMode = ViewMode::Never;
    KeyboardType m_keyboardType = KeyboardType::Default;
    Autocapitalization m_autocap = Autocapitalization::Sentences;
    TextFieldDelegate* m_delegate = nullptr;
    QPointer<View> m_inputView;
    qreal m_minimumFontSize = 0;
    bool m_secure = false;
    bool m_clearsOnBegin = false;
    bool m_adjusts = false;
    bool m_editing = false;
    bool m_focusing = false;
};
