// The item update copies the point base of the tests in place through rows of its own, in the
// places of the analog (18) and digital (24) point rows.

#include "UnitItemsTestSupport.h"

#include "database/NxItemCopyTable.h"

NX_REGISTER_ITEM_COPY(18, io_test::W1(0x3), NxIoPoint);
NX_REGISTER_ITEM_COPY(24, io_test::W0(0xF0000000), NxIoPoint);
