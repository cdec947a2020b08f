/*
 * End-to-end tests that run WifiTransport against WifiSimulatorServer instances, each serving a
 * ProcessorSimulator at its own loopback address, with everything driven through the fixture's
 * engine and a host that records events. A test first calls serve to start the servers on one
 * shared random UDP/TCP port pair. It then calls startWifi, which builds endpoints aiming the
 * broadcast and the address sweep at chosen addresses and gives the engine a factory that creates
 * the transport and keeps a raw pointer to it. Results are read from three places: server counters
 * (connections accepted, datagrams received), what each simulator received, and the messages the
 * host recorded.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <random>

#include "link/frame.h"
#include "link/text_slots.h"
#include "link/wifi_settings.h"
#include "platform/net_address.h"
#include "platform/udp_socket.h"
#include "sim/wifi_simulator_server.h"
#include "transport_fixture.h"
#include "transports/wifi_transport.h"

namespace tq370::test {
namespace {

using Kind = RecordingLinkHost::Kind;

// Everything stays on loopback: the PC is 127.0.0.1, simulated processors sit on other
// 127.0.0.x addresses, and the "broadcast" and the sweep go to loopback addresses too.
constexpr std::uint32_t OWN = 0x7F000001;        // 127.0.0.1
constexpr std::uint32_t FIRST = 0x7F000002;      // 127.0.0.2
constexpr std::uint32_t SECOND = 0x7F000003;     // 127.0.0.3
constexpr std::uint32_t OTHER_PC = 0x7F000009;   // 127.0.0.9
constexpr std::uint32_t NOBODY = 0x7F0001C8;     // 127.0.1.200
constexpr std::uint32_t EMPTY_NET = 0x7F000101;  // 127.0.1.1: its /24 has no processor

// A host whose user picks a processor when asked.
class ChoosingHost : public RecordingLinkHost {
public:
    // Records the request through the base class first, then runs the test's callback. The
    // callback runs while the transport waits for a pick, so a test can call back into the
    // transport from here.
    void chooseWifiProcessor(int count, std::stop_token stop) override {
        RecordingLinkHost::chooseWifiProcessor(count, stop);
        if (choose) choose();
    }
    // Empty unless a test sets it; in that case the request is only recorded.
    std::function<void()> choose;
};

class WifiLink : public TransportFixture {
protected:
    void SetUp() override {
        TransportFixture::SetUp();
        // The fixture's host is replaced by a ChoosingHost, which is what makes the static_cast in
        // choosingHost valid.
        host = std::make_unique<ChoosingHost>();
    }
    void TearDown() override {
        TransportFixture::TearDown();
        servers.clear();
    }

    // Simulators at the given addresses, all on one pair of free ports.
    void serve(const std::vector<std::pair<ProcessorSimulator*, std::uint32_t>>& at) {
        // Seeding with the process id as well as random_device keeps test processes running side
        // by side from drawing the same ports.
        std::mt19937 random(static_cast<unsigned>(getpid()) ^ std::random_device{}());
        // Up to 50 attempts. Each attempt picks a UDP port in 20000..59999 and uses the next port
        // for TCP, so the TCP port is at most 60000 and fits in 16 bits. For example, a draw of
        // 12345 gives UDP 32345 and TCP 32346.
        for (int attempt = 0; attempt < 50; ++attempt) {
            // Destroys the servers of a failed attempt so their ports are released before new ones
            // are tried.
            servers.clear();
            udpPort = static_cast<std::uint16_t>(20000 + random() % 40000);
            tcpPort = static_cast<std::uint16_t>(udpPort + 1);
            bool all = true;
            for (auto [simulator, address] : at) {
                servers.push_back(std::make_unique<WifiSimulatorServer>(*simulator, address,
                                                                        udpPort, tcpPort, scale));
                // Because of the short-circuit, once one server fails to start, the later servers
                // of that attempt are constructed but never started.
                all = all && servers.back()->start();
            }
            if (all) return;
        }
        // FAIL returns only from serve. The test is marked failed, but its body carries on with
        // whatever servers are left.
        FAIL() << "no free ports";
    }

    WifiEndpoints endpoints(std::uint32_t broadcastTarget, std::uint32_t sweepBase) const {
        WifiEndpoints e;
        e.ownAddress = OWN;
        e.broadcastTarget = broadcastTarget;
        e.sweepBase = sweepBase;
        e.localAddress = OWN;
        e.localUdpPort = 0;
        e.udpPort = udpPort;
        e.tcpPort = tcpPort;
        return e;
    }

    void startWifi(WifiEndpoints e) {
        // The lambda captures the endpoints by value. It stores the raw pointer before ownership
        // passes to the engine, so choose callbacks can reach the transport.
        startWith([this, e](LinkContext& context) {
            auto made = std::make_unique<WifiTransport>(context, e);
            transport = made.get();
            return made;
        });
    }

    // Valid only because every host this fixture installs is a ChoosingHost, both in SetUp and
    // when the discovery test resets it.
    ChoosingHost& choosingHost() { return static_cast<ChoosingHost&>(*host); }

    std::uint16_t udpPort = 0;
    std::uint16_t tcpPort = 0;
    // Before the servers, which serve them and so must go first.
    std::unique_ptr<ProcessorSimulator> second =
        std::make_unique<ProcessorSimulator>(SimulatorOptions{SIMULATED_MODEL, scale, 2});
    std::vector<std::unique_ptr<WifiSimulatorServer>> servers;
    WifiTransport* transport = nullptr;  // owned by the engine while it runs
};

// One way for discovery to reach the processor: where the broadcast is sent, and the address whose
// /24 the sweep covers.
struct FindCase {
    const char* name;
    std::uint32_t broadcastTarget;
    std::uint32_t sweepBase;
};

TEST_F(WifiLink, DiscoveryFindsTheProcessorConnectsReadsBackAndCarriesAnEdit) {
    const FindCase cases[] = {
        {"by the broadcast", FIRST, EMPTY_NET},
        {"by the sweep", NOBODY, OWN},
    };
    for (const FindCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh simulator, servers, engine and host, because the loop reuses one
        // fixture.
        sim = std::make_unique<ProcessorSimulator>(SimulatorOptions{SIMULATED_MODEL, scale, 1});
        scrambleSimulator(5);
        serve({{sim.get(), FIRST}});
        startWifi(endpoints(c.broadcastTarget, c.sweepBase));
        ASSERT_TRUE(waitRunning());
        ASSERT_TRUE(mirrorEqualsSimulator(tableValues(), *sim));
        // The edit must reach the simulator, and its pending flag must clear once the processor
        // confirms it.
        link->registers.setRegister(1000, 2468);
        ASSERT_TRUE(sim->waitForWrite(1000, 2468, 5000));
        ASSERT_TRUE(waitUntil([&] { return !link->registers.isWritePending(1000); }, 5000));
        EXPECT_EQ(sim->wifiState().linkedPc, OWN);
        // With a single processor found, the host is never asked to choose.
        EXPECT_EQ(host->count(Kind::ChooseWifi, 1), 0);
        // The engine is stopped and everything is rebuilt so the next case starts from scratch.
        EXPECT_EQ(engine->stopEngine(), StopResult::Stopped);
        engine.reset();
        servers.clear();
        host = std::make_unique<ChoosingHost>();
    }
}

TEST_F(WifiLink, TwoProcessorsAreOfferedAndTheChosenOneIsConnected) {
    serve({{sim.get(), FIRST}, {second.get(), SECOND}});
    // This runs inside chooseWifiProcessor: it checks that both processors were discovered, then
    // picks the second one.
    choosingHost().choose = [this] {
        auto found = transport->discoveredProcessors();
        EXPECT_EQ(found.size(), 2u);
        transport->chooseProcessor(SECOND);
    };
    // The broadcast goes nowhere, so both processors are found by the sweep.
    startWifi(endpoints(NOBODY, OWN));
    ASSERT_TRUE(waitRunning());
    EXPECT_EQ(host->count(Kind::ChooseWifi, 2), 1);
    // The first processor is never connected to, and the edit reaches only the chosen one.
    EXPECT_EQ(servers[0]->connectionsAccepted(), 0);
    EXPECT_GE(servers[1]->connectionsAccepted(), 1);
    link->registers.setRegister(1000, 1357);
    EXPECT_TRUE(second->waitForWrite(1000, 1357, 5000));
    EXPECT_EQ(sim->writesReceived(1000), 0);
}

TEST_F(WifiLink, AProcessorLinkedToAnotherPcIsWaitedForUntilItIsFree) {
    // A processor that reports a different linked PC is busy; the transport must not connect to
    // it.
    WifiModuleState state = sim->wifiState();
    state.linkedPc = OTHER_PC;
    sim->setWifiState(state);
    serve({{sim.get(), FIRST}});
    startWifi(endpoints(FIRST, EMPTY_NET));
    // Three seconds of wall time with no TCP connection, only discovery traffic.
    waitMs(3000);
    EXPECT_EQ(servers[0]->connectionsAccepted(), 0);
    // The datagram count is taken before waiting, so the check needs at least one new query.
    const int asked = servers[0]->datagramsReceived();
    // Asked again within a second of protocol time; on a busy machine that may take longer.
    EXPECT_TRUE(waitUntil([&] { return servers[0]->datagramsReceived() > asked; }, 100'000))
        << "keeps asking which PC it serves";
    // Clearing the linked PC to 0 frees the processor; the transport must then connect exactly
    // once.
    state = sim->wifiState();
    state.linkedPc = 0;
    sim->setWifiState(state);
    ASSERT_TRUE(waitRunning());
    EXPECT_EQ(servers[0]->connectionsAccepted(), 1);
}

TEST_F(WifiLink, AQuietLinkIsReopenedByTheReconnectProbe) {
    serve({{sim.get(), FIRST}});
    startWifi(endpoints(FIRST, EMPTY_NET));
    ASSERT_TRUE(waitRunning());
    ASSERT_EQ(servers[0]->connectionsAccepted(), 1);
    // The simulator stays quiet for a time, which should lead the transport to open a second TCP
    // connection.
    sim->goSilent(4000);
    ASSERT_TRUE(waitUntil([&] { return servers[0]->connectionsAccepted() >= 2; }, 20'000));
    link->registers.setRegister(1000, 999);
    // After the reconnect, edits still travel and are confirmed, and the link reports up.
    ASSERT_TRUE(sim->waitForWrite(1000, 999, 20'000));
    EXPECT_TRUE(waitUntil([&] { return !link->registers.isWritePending(1000); }, 20'000));
    EXPECT_TRUE(link->linkUp.load());
}

TEST_F(WifiLink, TextCommandsTravelAsDatagramsAndAreConfirmed) {
    serve({{sim.get(), FIRST}});
    startWifi(endpoints(FIRST, EMPTY_NET));
    ASSERT_TRUE(waitRunning());
    // Slot 10 is filled and marked pending; the reply comes back to the host as a message.
    link->textSlots[10].setText("Set_WiFiMode:2");
    link->textSlots[10].pending.store(1);
    ASSERT_TRUE(host->waitForMessage("WiFiMode:OK", realMs(10'000)));
    EXPECT_EQ(sim->wifiState().wifiMode, 2);
    // No CMD_TEXT frame reaches the simulator, which shows the command went by datagram.
    EXPECT_EQ(sim->framesReceived(CMD_TEXT), 0) << "not as frames on WiFi";
    EXPECT_EQ(host->messages(), std::vector<std::string>{"WiFiMode:OK"});
}

TEST_F(WifiLink, TheSettingsReadOnAConnectedLinkGetsEveryAnswerTheAddressIncluded) {
    serve({{sim.get(), FIRST}});
    startWifi(endpoints(FIRST, EMPTY_NET));
    ASSERT_TRUE(waitRunning());
    queueWifiReadCommands(*link);
    // Answers may come in over several takes, so each field is kept once it has arrived and the
    // wait ends only when all three are present.
    WifiReadings readings;
    ASSERT_TRUE(waitUntil(
        [&] {
            WifiReadings more = takeWifiReadings(*link);
            if (more.address) readings.address = more.address;
            if (more.mode) readings.mode = more.mode;
            if (more.hotspotSsid) readings.hotspotSsid = more.hotspotSsid;
            return readings.address && readings.mode && readings.hotspotSsid;
        },
        10'000))
        << "the address reply must reach the reader, not only the discovery";
    EXPECT_EQ(*readings.address, FIRST);
}

TEST_F(WifiLink, DiscoveryThatFindsNothingSaysOnceAFirewallMayDropTheReplies) {
    serve({{sim.get(), FIRST}});
    // With UDP muted, discovery gets no replies at all.
    servers[0]->setUdpMuted(true);
    startWifi(endpoints(FIRST, EMPTY_NET));
    // The single hint is expected within 30 s. The further 5 s wait checks that no second message
    // follows.
    ASSERT_TRUE(waitUntil([&] { return !host->messages().empty(); }, 30'000));
    waitMs(5000);
    auto messages = host->messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("firewall"), std::string::npos) << messages[0];
    // Once replies flow again, discovery still succeeds, so it went on trying after the hint.
    servers[0]->setUdpMuted(false);
    EXPECT_TRUE(waitRunning());
}

TEST_F(WifiLink, ATextChannelPortInUseIsToldAndTriedAgain) {
    serve({{sim.get(), FIRST}});
    auto holder = UdpSocket::open(AF_INET);
    ASSERT_TRUE(holder);
    ASSERT_EQ(holder->bind(ipv4Address(OWN, 0)), UdpSocket::BindStatus::Bound);
    WifiEndpoints e = endpoints(FIRST, EMPTY_NET);
    e.localUdpPort = *holder->localPort();
    startWifi(e);
    ASSERT_TRUE(waitUntil([&] { return !host->messages().empty(); }, 10'000));
    waitMs(3000);
    auto messages = host->messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("in use"), std::string::npos) << messages[0];
    // Nothing is sent while the port cannot be bound.
    EXPECT_EQ(servers[0]->datagramsReceived(), 0);
    // Releasing the port lets a later attempt bind and reach the running state.
    holder.reset();
    EXPECT_TRUE(waitRunning());
}

}  // namespace
}  // namespace tq370::test
