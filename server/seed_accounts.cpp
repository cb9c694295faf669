/*
 * Lists the starting accounts as one static table of Account and Statistics pairs, built on the
 * first call and shared by every later caller. Human accounts use ids 1 to 4 and carry a login
 * token; the 22 bot accounts use ids 200 to 221 with an empty token and the bot flag set.
 */
#include "server/seed_accounts.hpp"

namespace rz::server {

// The table is a function-local static, so C++ builds it once, on first use, even when several
// threads call at once, and the returned reference stays valid for the rest of the program. Each
// line fills an Account and a Statistics of eight counters positionally, so adding or reordering
// fields in either struct shifts every value here. Ranks run from 3 to 61; with the tiers of
// rank_tiers.cpp, rank 27 falls in silver (20 to 29) and 61 in ruby. The sex field holds the text
// 0 or 1, groups a comma-separated list.
const std::vector<SeedAccount>& seedAccounts()
{
    // Fields: id, token, user, display, real name, rank, sex, groups, bot; then the eight counters.
    // Left as laid out: one account a line.
    // clang-format off
    static const std::vector<SeedAccount> accounts = {
        // Human accounts for players on this machine (log in with -token demo, demo2, ...).
        {{1, "demo", "demo", "Demo Pilot", "Dana Demo", 27, "0", "players,testers", false}, {12, 4, 7, 1, 5, 23, 18, 9}},
        {{2, "demo2", "demo2", "Second Pilot", "Sam Second", 8, "1", "players", false}, {3, 1, 2, 0, 0, 4, 2, 3}},
        {{3, "demo3", "demo3", "Third Pilot", "Toni Third", 41, "0", "players", false}, {0, 0, 0, 0, 0, 0, 0, 0}},
        {{4, "demo4", "demo4", "Fourth Pilot", "Flo Fourth", 58, "1", "players,veterans", false}, {40, 9, 21, 6, 30, 77, 61, 35}},
        // Bots that fill the lobbies.
        {{200, "", "brimble", "Brimble the Swift", "Brimble Bot", 18, "0", "bots,practice", true}, {97, 55, 83, 3, 18, 274, 48, 93}},
        {{201, "", "quorra", "Quorra of the Forge", "Quorra Bot", 34, "1", "bots,practice,veterans", true}, {49, 69, 13, 4, 22, 111, 214, 8}},
        {{202, "", "tesk", "Tesk Gearwright", "Tesk Bot", 12, "0", "bots,practice", true}, {66, 75, 54, 7, 211, 63, 114, 15}},
        {{203, "", "malvo", "Malvo the Bold", "Malvo Bot", 34, "1", "bots,practice,veterans", true}, {319, 55, 25, 14, 11, 1140, 272, 296}},
        {{204, "", "pippet", "Pippet Cogspinner", "Pippet Bot", 22, "0", "bots,practice", true}, {93, 74, 15, 73, 78, 286, 417, 174}},
        {{205, "", "zandor", "Zandor the Quiet", "Zandor Bot", 7, "1", "bots,practice", true}, {72, 79, 24, 47, 24, 280, 364, 16}},
        {{206, "", "lumen", "Lumen Sparkheart", "Lumen Bot", 34, "0", "bots,practice,veterans", true}, {50, 84, 13, 63, 174, 136, 218, 99}},
        {{207, "", "korva", "Korva the Restless", "Korva Bot", 18, "1", "bots,practice", true}, {258, 79, 232, 46, 76, 508, 813, 184}},
        {{208, "", "fenwick", "Fenwick the Swift", "Fenwick Bot", 42, "0", "bots,practice,veterans", true}, {144, 15, 76, 15, 21, 459, 147, 37}},
        {{209, "", "orla", "Orla of the Forge", "Orla Bot", 3, "1", "bots,practice", true}, {282, 58, 84, 48, 87, 311, 955, 500}},
        {{210, "", "grisk", "Grisk Gearwright", "Grisk Bot", 22, "0", "bots,practice", true}, {40, 90, 4, 71, 160, 87, 355, 44}},
        {{211, "", "tamsin", "Tamsin the Bold", "Tamsin Bot", 34, "1", "bots,practice,veterans", true}, {274, 79, 233, 8, 215, 191, 552, 485}},
        {{212, "", "vexley", "Vexley Cogspinner", "Vexley Bot", 42, "0", "bots,practice,veterans", true}, {360, 13, 31, 11, 19, 1325, 912, 291}},
        {{213, "", "nubbin", "Nubbin the Quiet", "Nubbin Bot", 42, "1", "bots,practice,veterans", true}, {217, 118, 171, 44, 11, 472, 363, 86}},
        {{214, "", "ashgrove", "Ashgrove Sparkheart", "Ashgrove Bot", 34, "0", "bots,practice,veterans", true}, {79, 68, 7, 27, 196, 147, 66, 63}},
        {{215, "", "cindra", "Cindra the Restless", "Cindra Bot", 22, "1", "bots,practice", true}, {220, 116, 127, 10, 85, 459, 411, 281}},
        {{216, "", "wobble", "Wobble the Swift", "Wobble Bot", 15, "0", "bots,practice", true}, {90, 109, 55, 70, 142, 212, 367, 174}},
        {{217, "", "sprocket", "Sprocket of the Forge", "Sprocket Bot", 61, "1", "bots,practice,veterans", true}, {214, 34, 38, 5, 22, 154, 237, 337}},
        {{218, "", "halden", "Halden Gearwright", "Halden Bot", 12, "0", "bots,practice", true}, {26, 67, 26, 23, 67, 36, 2, 9}},
        {{219, "", "mirabel", "Mirabel the Bold", "Mirabel Bot", 22, "1", "bots,practice", true}, {293, 52, 289, 20, 32, 1055, 110, 467}},
        {{220, "", "rusk", "Rusk Cogspinner", "Rusk Bot", 61, "0", "bots,practice,veterans", true}, {368, 107, 286, 50, 203, 817, 807, 106}},
        {{221, "", "yarrow", "Yarrow the Quiet", "Yarrow Bot", 26, "1", "bots,practice", true}, {344, 56, 31, 12, 17, 427, 902, 166}},
    };
    // clang-format on
    return accounts;
}

} // namespace rz::server
