#pragma once
// A memory-map client connected over TCP to a fake I/O unit, and the transactions it moved.

#include "io/discovery/NxMemMapClient.h"
#include "iounit/NxFakeIoUnit.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

namespace io_test {

// The time-out of an operation that gets its reply: returned long before it passes.
inline constexpr uint32_t kAnsweredMs = 10000;

// Transactions as (address, length).
using Transactions = std::vector<std::pair<uint32_t, uint16_t>>;

class ConnectedMemMapTest : public ::testing::Test {
protected:
    void SetUp() override {
        int result = client.OpenNetworkStream("127.0.0.1", unit.TcpPort(), kAnsweredMs, 0);
        while (result == 1 && (result = client.CheckOpen()) == -7) {
        }
        ASSERT_EQ(result, 1);
        client.SetTimeout(kAnsweredMs);
        unit.ClearRequests();
    }
    // The transactions since the last call.
    Transactions Moved() {
        Transactions moved;
        for (const auto& request : unit.Requests())
            moved.emplace_back(request.address, request.length);
        unit.ClearRequests();
        return moved;
    }

    NxFakeIoUnit unit;
    NxMemMapClient client;
};

} // namespace io_test
