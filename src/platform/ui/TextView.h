#pragma once
// TextView: a scrolling, multi-line text on QTextEdit (plain text only).
// Read-only unless editable; when editable, changes go through the same
// path as TextField's: filtered for the keyboard type, then offered to the
// delegate's shouldChangeText(range, replacement).

#include "platform/ui/TextInput.h"
#include "platform/ui/View.h"

#include <utility>

class QTextEdit;
class TextView;

class TextViewDelegate : public TextInputDelegate<TextView> {
public:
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

class TextView : public TextInput<View, TextView, TextViewDelegate> {
public:
    explicit TextView(const RectF& frame = RectF());

    [[nodiscard]] QString text() const;
    void setText(const QString& text);
    [[nodiscard]] bool isEditable() const { return m_editable; }
    void setEditable(bool editable);
    [[nodiscard]] bool isScrollEnabled() const { return m_scrollEnabled; }
    void setScrollEnabled(bool enabled);

    // The selection as (location, length) in UTF-16 offsets; length 0 is
    // the cursor. Setting it clamps to the text.
    [[nodiscard]] std::pair<int, int> selectedRange() const;
    void setSelectedRange(int location, int length = 0);

    // The user's typing, as for TextField.
    bool insertText(const QString& text);
    bool deleteBackward();

    [[nodiscard]] bool canBecomeFirstResponder() const override { return m_editable && isEnabled(); }

    [[nodiscard]] QTextEdit* textEdit() const;
    void layoutSubviews() override;

private:
    bool replace(int location, int length, const QString& replacement) override;
    void fontDidChange() override;
    void textColorDidChange() override;
    void textAlignmentDidChange() override;

    class ViewTextEdit* m_edit;
    bool m_editable = true;
    bool m_scrollEnabled = true;
};
