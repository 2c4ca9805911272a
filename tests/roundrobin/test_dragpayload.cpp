// The drag payloads: each kind under its own type, read back whole.
#include "platform/KsmDragPayload.h"

#include <QMimeData>
#include <gtest/gtest.h>
#include <memory>

using namespace ksm;

// Sends payloads through the QMimeData that MakeDragMimeData builds and reads them back with
// ReadDragPayload, which answers an optional. Asking for a kind other than the one written gives
// no value, and neither does a null pointer, plain text or a record cut short. The unique_ptr
// takes ownership of the allocated data.
TEST(DragPayload, EachKindReadsBackUnderItsOwnType) {
    const DragPayload sent{DragKind::PlayedMatch, 4711, 0, QStringLiteral("Ann v Bob")};
    std::unique_ptr<QMimeData> data(MakeDragMimeData(sent));
    const auto got = ReadDragPayload(data.get(), DragKind::PlayedMatch);
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(got->Id, 4711);
    EXPECT_EQ(got->Text, "Ann v Bob");
    EXPECT_FALSE(ReadDragPayload(data.get(), DragKind::PoolEntry).has_value());
    EXPECT_FALSE(ReadDragPayload(data.get(), DragKind::RoundRobinEntry).has_value());
    EXPECT_FALSE(ReadDragPayload(nullptr, DragKind::PlayedMatch).has_value());

    std::unique_ptr<QMimeData> pool(MakeDragMimeData({DragKind::PoolEntry, 12, 3, {}}));
    const auto entry = ReadDragPayload(pool.get(), DragKind::PoolEntry);
    ASSERT_TRUE(entry.has_value());
    EXPECT_EQ(entry->Id, 12);
    EXPECT_EQ(entry->Extra, 3);
}

TEST(DragPayload, TextAndTruncatedDataAreNoPayload) {
    QMimeData text;
    text.setText(QStringLiteral("12"));
    EXPECT_FALSE(ReadDragPayload(&text, DragKind::PoolEntry).has_value());
    QMimeData cut;
    // The length is passed because a literal that starts with a zero byte would otherwise give an
    // empty array.
    cut.setData(DragMimeType(DragKind::PoolEntry), QByteArray("\x00\x00", 2));
    EXPECT_FALSE(ReadDragPayload(&cut, DragKind::PoolEntry).has_value());
}
