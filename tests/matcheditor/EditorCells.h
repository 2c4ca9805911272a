#pragma once
// A cell of the match editor's grid typed into as a person does: a double
// click opens its editor, Ctrl+A and the keys replace the text (no text:
// Backspace clears it) and Return closes it; the checks that follow run.

#include "records/MatchEdit_Grid.h"
#include "records/ui/drtEdit.h"

#include <QApplication>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

inline void TypeInEditorCell(TfrmEdit* w, int row, int col, const QString& text) {
    const QModelIndex idx = w->Model()->index(row, col);
    ASSERT_TRUE(idx.flags() & Qt::ItemIsEditable) << "row " << row << " col " << col;
    w->strE->scrollTo(idx);
    const QPoint at = w->strE->visualRect(idx).center();
    QTest::mouseClick(w->strE->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(w->strE->viewport(), Qt::LeftButton, {}, at);
    auto* ed = w->strE->findChild<QLineEdit*>(QStringLiteral("strEEditor"));
    ASSERT_TRUE(ed && ed->isVisible()) << "no editor in row " << row << " col " << col;
    QTest::keyClick(ed, Qt::Key_A, Qt::ControlModifier);
    if (text.isEmpty())
        QTest::keyClick(ed, Qt::Key_Backspace);
    else
        QTest::keyClicks(ed, text);
    QTest::keyClick(ed, Qt::Key_Return);
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
