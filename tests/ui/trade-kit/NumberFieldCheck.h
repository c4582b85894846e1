#pragma once
// What every number field of a trading form is held to, for the forms'
// tests: malformed or over-long text typed key by key or pasted, and the
// longest value the field's request carries, which the field, the
// confirmation and the request must show alike.
//
// Typing goes character by character through the field's insertText (as
// the keys or an input method deliver it), pasting through the desktop's
// paste key with the text on the clipboard. Header-only; main thread.

#include "platform/ui/AlertView.h"
#include "platform/ui/TextField.h"
#include "ui/trade-framework/PriceTextField.h"

#include <gtest/gtest.h>

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtTest/QTest>
#include <QtWidgets/QLineEdit>

namespace numberfield {

// An input no number field takes, and what typing its characters one by
// one leaves in an empty field (the refused keys change nothing).
struct Input {
    const char* name;
    QString text;
    QString typed;
};

// The longest whole number of a field of maxLength characters.
inline QString longest(int maxLength = 19)
{
    QString text;
    for (int i = 0; i < maxLength; ++i)
        text.append(QChar(u'1' + i % 9));
    return text;
}

// The inputs of the table: over-long, a sign, an exponent, full-width
// digits and control characters.
inline QList<Input> refusedInputs(int maxLength = 19)
{
    return {
        {"over-long", longest(maxLength) + QStringLiteral("9"), longest(maxLength)},
        {"a sign", QStringLiteral("-500"), QStringLiteral("500")},
        {"an exponent", QStringLiteral("1e9"), QStringLiteral("19")},
        {"full-width digits", QStringLiteral("１２３"), QString()},
        {"control characters", QStringLiteral("1\x1b[31m0\a0\t0"), QStringLiteral("131000")},
    };
}

inline void type(TextField* field, const QString& text)
{
    for (const QChar c : text)
        field->insertText(QString(c));
}

// Pastes at the end of the field's text.
inline void paste(TextField* field, const QString& text)
{
    field->lineEdit()->end(false);
    QGuiApplication::clipboard()->setText(text);
    QTest::keySequence(field->lineEdit(), QKeySequence::Paste);
}

// Types the value and one key more (which the field refuses) into the
// emptied field as the customer would, and ends its editing.
inline void typeFull(TextField* field, const QString& value)
{
    field->setText(QString());
    field->becomeFirstResponder();
    type(field, value + QStringLiteral("9"));
    field->resignFirstResponder();
}
inline void typeFull(PriceTextField* field, const QString& value)
{
    typeFull(field->textField(), value);
}

// Whether a confirmation shows the value on its label's line.
inline bool showsLine(const AlertView* alert, const QString& label, const QString& value)
{
    return alert && alert->message().contains(label + u'：' + value + u'\n');
}

// Each input pasted into the field holding `before` leaves it as it was;
// typed into the empty field it leaves the keys the field takes. The field
// is emptied afterwards. Call it while the field is edited.
inline void expectRefused(TextField* field, const QString& before, int maxLength = 19)
{
    ASSERT_TRUE(field);
    for (const Input& input : refusedInputs(maxLength)) {
        field->setText(before);
        paste(field, input.text);
        EXPECT_EQ(field->text(), before) << input.name << " pasted";
        field->setText(QString());
        type(field, input.text);
        EXPECT_EQ(field->text(), input.typed) << input.name << " typed";
    }
    field->setText(QString());
}
inline void expectRefused(PriceTextField* field, const QString& before, int maxLength = 19)
{
    ASSERT_TRUE(field);
    expectRefused(field->textField(), before, maxLength);
}

} // namespace numberfield
