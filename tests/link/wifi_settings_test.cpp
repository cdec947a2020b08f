/*
 * Tests how Wi-Fi settings become text commands and how the answers come back. The checks cover
 * filtering to printable ASCII under a 99-byte cap, name and password rules, per-language problem
 * texts, and the mode command and its reply value. Reading goes through a LinkContext:
 * queueWifiReadCommands loads query texts into fixed text slots, interpretTextReply stores a reply
 * in its slot, and takeWifiReadings takes each answered query slot once, then clears its answered
 * flag.
 */
#include "link/wifi_settings.h"

#include <gtest/gtest.h>

#include "link/text_reply.h"

namespace tq370 {
namespace {

// Only bytes from space to DEL are kept. Every byte of a multibyte UTF-8 character is dropped, as
// are control bytes.
TEST(WifiSettings, CommandTextKeepsPrintableAsciiWithin99Bytes) {
    struct Case {
        const char* what;
        std::string value;
        std::string expected;
    };
    const std::string long100(100, 'x');
    // The prefix "Set_RouteSSID:" is 14 bytes and the cap counts the whole command, so 99 − 14 =
    // 85 of the 100 x's remain.
    const Case cases[] = {
        {"plain", "MyCar_DSP", "Set_RouteSSID:MyCar_DSP"},
        {"Chinese dropped", "车载DSP网络", "Set_RouteSSID:DSP"},
        {"only Chinese leaves the prefix", "车载网络", "Set_RouteSSID:"},
        {"control bytes dropped", "a\tb\r\nc\x1f", "Set_RouteSSID:abc"},
        {"space and DEL kept", "a b\x7f", "Set_RouteSSID:a b\x7f"},
        {"cut at 99 bytes in all", long100, "Set_RouteSSID:" + std::string(99 - 14, 'x')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(settingCommandText("Set_RouteSSID:", c.value), c.expected);
    }
    // Characters dropped do not count toward the limit.
    EXPECT_EQ(settingCommandText("P:", std::string(200, '\n') + "ok"), "P:ok");
}

// Slot 13 carries the hotspot name and slot 14 the password. An empty name stops everything, and a
// password is refused when it has 1 to 7 characters.
TEST(WifiSettings, HotspotChecksNameThenPassword) {
    struct Case {
        const char* what;
        std::string ssid;
        std::string password;
        std::vector<TextCommand> commands;
        WifiSettingProblem problem;
    };
    // When the password is refused, the name command is still returned, so the name alone can go
    // out.
    const Case cases[] = {
        {"both sent",
         "Car",
         "12345678",
         {{13, "Set_HotSSID:Car"}, {14, "Set_HotPW:12345678"}},
         WifiSettingProblem::None},
        {"empty password sent bare",
         "Car",
         "",
         {{13, "Set_HotSSID:Car"}, {14, "Set_HotPW:"}},
         WifiSettingProblem::None},
        {"seven characters refused after the name",
         "Car",
         "1234567",
         {{13, "Set_HotSSID:Car"}},
         WifiSettingProblem::PasswordTooShort},
        {"one character refused",
         "Car",
         "1",
         {{13, "Set_HotSSID:Car"}},
         WifiSettingProblem::PasswordTooShort},
        // Characters, not bytes: seven Chinese characters are 21 bytes.
        {"seven wide characters refused",
         "Car",
         "一二三四五六七",
         {{13, "Set_HotSSID:Car"}},
         WifiSettingProblem::PasswordTooShort},
        {"empty name: nothing", "", "12345678", {}, WifiSettingProblem::SsidEmpty},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The password length is counted in characters, so the seven-character Chinese case is
        // refused although it is 21 bytes long.
        WifiSettingRequest request = hotspotSettingCommands(c.ssid, c.password);
        EXPECT_EQ(request.commands, c.commands);
        EXPECT_EQ(request.problem, c.problem);
    }
}

TEST(WifiSettings, RouterChecksOnlyTheName) {
    // The router uses slots 11 and 12, and its password has no length check, so "1" is sent.
    WifiSettingRequest request = routerSettingCommands("Home", "1");
    EXPECT_EQ(request.problem, WifiSettingProblem::None);
    EXPECT_EQ(request.commands,
              (std::vector<TextCommand>{{11, "Set_RouteSSID:Home"}, {12, "Set_RoutePW:1"}}));
    request = routerSettingCommands("", "password");
    EXPECT_EQ(request.problem, WifiSettingProblem::SsidEmpty);
    EXPECT_TRUE(request.commands.empty());
}

// Each problem has one text per language, and None maps to an empty string in English.
TEST(WifiSettings, ProblemTextsInEveryLanguage) {
    EXPECT_EQ(wifiSettingProblemText(WifiSettingProblem::SsidEmpty, Language::SimplifiedChinese),
              "SSID不能为空!");
    EXPECT_EQ(wifiSettingProblemText(WifiSettingProblem::SsidEmpty, Language::TraditionalChinese),
              "SSID不能為空!");
    EXPECT_EQ(wifiSettingProblemText(WifiSettingProblem::SsidEmpty, Language::English),
              "SSID can't be empty!");
    EXPECT_EQ(
        wifiSettingProblemText(WifiSettingProblem::PasswordTooShort, Language::SimplifiedChinese),
        "密码不能小于8位!");
    EXPECT_EQ(
        wifiSettingProblemText(WifiSettingProblem::PasswordTooShort, Language::TraditionalChinese),
        "密碼不能小於8位!");
    EXPECT_EQ(wifiSettingProblemText(WifiSettingProblem::PasswordTooShort, Language::English),
              "Password cannot be less than eight!");
    EXPECT_EQ(wifiSettingProblemText(WifiSettingProblem::None, Language::English), "");
}

TEST(WifiSettings, ModeCommandAndReply) {
    EXPECT_EQ(wifiModeCommand(WifiMode::Hotspot), (TextCommand{10, "Set_WiFiMode:1"}));
    EXPECT_EQ(wifiModeCommand(WifiMode::Router), (TextCommand{10, "Set_WiFiMode:2"}));
    // Only 2 reads as Router; 0, 3, negative values and every other value fall back to Hotspot.
    for (std::int32_t value : {0, 1, 3, -1}) {
        EXPECT_EQ(wifiModeFromValue(value), WifiMode::Hotspot) << value;
    }
    EXPECT_EQ(wifiModeFromValue(2), WifiMode::Router);
}

TEST(WifiSettings, ReadCommandsQueueTheQueriesButNotThePorts) {
    LinkContext context;
    // A retry count left from an earlier command must be reset when the slot is queued again.
    context.textSlots[5].retry = 7;  // left over from an earlier, given-up command
    queueWifiReadCommands(context);
    struct Case {
        int slot;
        const char* text;
        bool pending;
    };
    // Slots 3 and 4 get their port query texts but stay unqueued, with pending 0; the other six
    // slots from 0 to 8 are queued.
    const Case cases[] = {
        {0, "Get_IP:", true},       {2, "Get_WiFiMode:", true},  {3, "Get_TCPPort:", false},
        {4, "Get_UDPPort:", false}, {5, "Get_RouteSSID:", true}, {6, "Get_RoutePW:", true},
        {7, "Get_HotSSID:", true},  {8, "Get_HotPW:", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slot);
        const TextSlot& slot = context.textSlots[static_cast<std::size_t>(c.slot)];
        EXPECT_EQ(slot.text(), c.text);
        EXPECT_EQ(slot.pending > 0, c.pending);
    }
    EXPECT_EQ(context.textSlots[5].retry, 0) << "a new command gets every send";
    // Slot 1 and the slots from 9 upward, which include the set commands, are left alone.
    for (int untouched : {1, 9, 10, 11, 12, 13, 14, 15, 16}) {
        EXPECT_EQ(context.textSlots[static_cast<std::size_t>(untouched)].pending, 0) << untouched;
    }
}

TEST(WifiSettings, StringRepliesAreReadAfterTheirPrefix) {
    LinkContext context;
    queueWifiReadCommands(context);
    // The reply lands in slot 7, the slot whose query text it starts with, and replaces that
    // slot's text.
    interpretTextReply(context, "Get_HotSSID:TQ-R480_5A");
    EXPECT_EQ(replyTextAfterPrefix(context.textSlots[7].text(), "Get_HotSSID:"), "TQ-R480_5A");
    // Before the reply the slot holds the bare query: nothing after it.
    EXPECT_EQ(replyTextAfterPrefix(context.textSlots[8].text(), "Get_HotPW:"), "");
    // A text without the prefix gives nullopt, which is distinct from the empty string of a bare
    // query.
    EXPECT_EQ(replyTextAfterPrefix("unrelated", "Get_HotPW:"), std::nullopt);
}

TEST(WifiSettings, ReadingsTakeEachAnsweredReplyOnce) {
    LinkContext context;
    queueWifiReadCommands(context);
    // The router password, hotspot name and UDP port get no reply here. The TCP port reply is
    // stored but is not one of the readings.
    for (const char* reply : {"Get_IP:C0A80401", "Get_WiFiMode:3", "Get_RouteSSID:Home",
                              "Get_HotPW:", "Get_TCPPort:1010"}) {
        interpretTextReply(context, reply);
    }
    // A string slot answered while it holds a text without its prefix shows nothing.
    context.textSlots[TEXT_SLOT_GET_HOT_SSID].setText("garbled");
    context.textSlots[TEXT_SLOT_GET_HOT_SSID].answered.store(1);
    // A confirmation is not a query: left for the engine.
    context.textSlots[TEXT_SLOT_SET_HOT_SSID].answered.store(1);

    const WifiReadings first = takeWifiReadings(context);
    // The IP text is read as hex, so "C0A80401" becomes 0xC0A80401.
    EXPECT_EQ(first.address, 0xC0A80401u);
    EXPECT_EQ(first.mode, WifiMode::Hotspot) << "mode 3 is not the router's";
    EXPECT_EQ(first.routerSsid, "Home");
    EXPECT_EQ(first.routerPassword, std::nullopt) << "not answered";
    // The hotspot name slot is answered but its text lacks the prefix, so it yields nothing rather
    // than a string.
    EXPECT_EQ(first.hotspotSsid, std::nullopt);
    EXPECT_EQ(first.hotspotPassword, "");
    // Every query slot up to the hotspot password is cleared, including the answered TCP port
    // slot, whose reply was not reported.
    for (int slot = 0; slot <= TEXT_SLOT_GET_HOT_PW; ++slot) {
        EXPECT_EQ(context.textSlots[static_cast<std::size_t>(slot)].answered.load(), 0) << slot;
    }
    EXPECT_EQ(context.textSlots[TEXT_SLOT_SET_HOT_SSID].answered.load(), 1);

    // The flags are cleared, so a second take is empty until a fresh reply is interpreted.
    const WifiReadings again = takeWifiReadings(context);
    EXPECT_FALSE(again.address || again.mode || again.routerSsid || again.hotspotPassword);
    interpretTextReply(context, "Get_WiFiMode:2");
    EXPECT_EQ(takeWifiReadings(context).mode, WifiMode::Router);
}

TEST(WifiSettings, BadSlotIsIgnored) {
    LinkContext context;
    // A slot index of TEXT_SLOT_COUNT or -1 is outside the slot array, and such a command must not
    // queue anything.
    queueTextCommand(context, {TEXT_SLOT_COUNT, "x"});
    queueTextCommand(context, {-1, "x"});
    for (const TextSlot& slot : context.textSlots) EXPECT_EQ(slot.pending, 0);
}

}  // namespace
}  // namespace tq370
