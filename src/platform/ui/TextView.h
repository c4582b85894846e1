#pragma once
// TextView: a scrolling, multi-line text on QTextEdit (plain text only).
// Read-only unless editable; when editable, changes go through the same
// path as TextField's: filtered for the keyboard type, then offered to the
// delegate's shouldChangeText(range, replacement).

#include "platform/ui/Keyboard.h"
#include "platform/ui/Text.h"
#include "platform/ui/View.h"

#include <QtGui/QFont>

class QTextEdit;
class TextView;

class TextViewDelegate {
public:
    virtual ~TextViewDelegate() = default;
    virtual bool shouldBeginEditing(TextView& view) { Q_UNUSED(view); return true; }
    virtual void didBeginEditing(TextView& view) { Q_UNUSED(view); }
    virtual bool shouldEndEditing(TextView& view) { Q_UNUSED(view); return true; }
    virtual void didEndEditing(TextView& view) { Q_UNUSED(view); }
    virtual bool shouldChangeText(TextView& view, int location, int length, const QString& replacement)
    {
        Q_UNUSED(view);
        Q_UNUSED(location);
        Q_UNUSED(length);
        Q_UNUSED(replacement);
        return true;
    }
    virtual void didChange(TextView& view) { Q_UNUSED(view); }
};

class TextView : public View {
public:
    explicit TextView(const RectF& frame = RectF());
    ~TextView() override;

    [[nodiscard]] QString text() const;
    void setText(const QString& text);
    [[nodiscard]] QFont font() const { return m_font; }
    void setFont(const QFont& font);
    [[nodiscard]] QColor textColor() const { return m_textColor; }
    void setTextColor(const QColor& color);
    [[nodiscard]] TextAlignment textAlignment() const { return m_alignment; }
    void setTextAlignment(TextAlignment alignment);
    [[nodiscard]] bool isEditable() const { return m_editable; }
    void setEditable(bool editable);
    [[nodiscard]] bool isScrollEnabled() const { return m_scrollEnabled; }
    void setScrollEnabled(bool enabled);
    [[nodiscard]] KeyboardType keyboardType() const { return m_keyboardType; }
    void setKeyboardType(KeyboardType type) { m_keyboardType = type; }
    [[nodiscard]] TextViewDelegate* delegate() const { return m_delegate; }
    void setDelegate(TextViewDelegate* delegate) { m_delegate = delegate; }
    [[nodiscard]] View* inputView() const { return m_inputView.data(); }
    void setInputView(View* view) { m_inputView = view; }

    // The user's typing, as for TextField.
    bool insertText(const QString& text);
    bool deleteBackward();

    [[nodiscard]] bool canBecomeFirstResponder() const override { return m_editable && isEnabled(); }
    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;
    void forceResignFirstResponder() override;

    [[nodiscard]] QTextEdit* textEdit() const;
    void layoutSubviews() override;

private:
    friend class ViewTextEdit;
    bool replace(int location, int length, const QString& replacement);
    void endEditingNow();

    class ViewTextEdit* m_edit;
    QFont m_font;
    QColor m_textColor = Qt::black;
    TextAlignment m_alignment = TextAlignment::Left;
    KeyboardType m_keyboardType = KeyboardType::Default;
    TextViewDelegate* m_delegate = nullptr;
    QPointer<View> m_inputView;
    bool m_editable = true;
    bool m_scrollEnabled = true;
    bool m_focusing = false;
};
