#include "DatabaseTestSupport.h"

#include "database/NxItemCopyTable.h"

// The rows of the item table for the test item, with the table's order numbers and bits; row 2
// (numeric literals) is the real one of NxNumericLiteral.
NX_REGISTER_ITEM_COPY(1, W3(0x80000000), DbTestItem);
NX_REGISTER_ITEM_COPY(3, W3(0x4), DbTestItem);
NX_REGISTER_ITEM_COPY(4, W3(0x8), DbTestItem);
NX_REGISTER_ITEM_COPY(5, W3(0x4000), DbTestItem);
NX_REGISTER_ITEM_COPY(6, W3(0x10), DbTestItem);
NX_REGISTER_ITEM_COPY(7, W3(0x20 | 0x2000), DbTestItem);
NX_REGISTER_ITEM_COPY(8, W3(0x40), DbTestItem);
NX_REGISTER_ITEM_COPY(9, W3(0x40000), DbTestItem);
NX_REGISTER_ITEM_COPY(10, W3(0x100), DbTestItem);
NX_REGISTER_ITEM_COPY(11, W3(0x10000), DbTestItem);
NX_REGISTER_ITEM_COPY(12, W3(0x200), DbTestItem);
NX_REGISTER_ITEM_COPY(13, W3(0x800), DbTestItem);
NX_REGISTER_ITEM_COPY(14, W3(0x1000), DbTestItem);
NX_REGISTER_ITEM_COPY(15, W2(0x1172007), DbTestItem);
NX_REGISTER_ITEM_COPY(16, W2(0x2005008), DbTestItem);
NX_REGISTER_ITEM_COPY(17, W2(0xFCE80330, 0xFFFFFFFF), DbTestItem);
NX_REGISTER_ITEM_COPY(18, W1(0x3), DbTestItem);
NX_REGISTER_ITEM_COPY(19, W1(0x400), DbTestItem);
NX_REGISTER_ITEM_COPY(20, W1(0x204), DbTestItem);
NX_REGISTER_ITEM_COPY(21, W1(0x78), DbTestItem);
NX_REGISTER_ITEM_COPY(22, W1(0x80), DbTestItem);
NX_REGISTER_ITEM_COPY(23, W1(0x100), DbTestItem);
NX_REGISTER_ITEM_COPY(24, W0(0xF0000000), DbTestItem);
