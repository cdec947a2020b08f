/*
 * Reads and writes the link kind and baud rate stored under a configuration section. A negative
 * kind and a baud rate that is zero or below are treated as unset, so the LinkChoice defaults stay
 * in place.
 */
#include "link/configured_link.h"

#include <string>

#include "storage/config_file.h"

namespace tq370 {

LinkChoice configuredLink(const DataFolders& folders, std::string_view section) {
    ConfigFile config(folders, std::string(section));
    LinkChoice choice;
    const int kind = config.readIniInt(CONFIG_FILE_CONFIGURATION, KEY_TRANSPORT);
    if (kind >= 0) choice.kind = transportKindFromNumber(kind);
    const int baud = config.readIniInt(CONFIG_FILE_CONFIGURATION, KEY_BAUD);
    if (baud > 0) choice.baudRate = baud;
    return choice;
}

bool storeConfiguredLink(const DataFolders& folders, std::string_view section,
                         const LinkChoice& choice) {
    ConfigFile config(folders, std::string(section));
    const bool kind =
        config.writeIniInt(CONFIG_FILE_CONFIGURATION, KEY_TRANSPORT, static_cast<int>(choice.kind));
    // The baud rate is written before kind is tested, so a failed kind write still stores the line
    // speed; the result is true only when both writes succeeded.
    return config.writeIniInt(CONFIG_FILE_CONFIGURATION, KEY_BAUD, choice.baudRate) && kind;
}

}  // namespace tq370
