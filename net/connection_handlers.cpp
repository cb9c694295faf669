#include "net/connection_handlers.hpp"

#include "net/connection_state.hpp"
#include "net/server_link.hpp"
#include "online/user.hpp"

namespace rz {

void notePingSent()
{
    ConnectionState& link = connection();
    link.linkQuality.pingSent();
    link.lossPercent.store(link.linkQuality.lossPercent().value_or(-1));
}

void onPing(wire::Reader&)
{
    sendToServer(wire::pongMessage());
}

void onPong(wire::Reader& reader)
{
    // Anything but the check value (a cut-short body reads as 0) is not the server's Pong.
    if (reader.i32() != wire::PongCheckValue)
        return;
    ConnectionState& link = connection();
    const std::int32_t latency = link.pingClock.elapsedMilliseconds();
    link.pingClock.restart();
    link.contactClock.restart();
    link.lastLatency.store(latency);
    link.pingMean.store(link.pingSamples.add(static_cast<float>(latency)));
    if (link.linkQuality.pongReceived(latency)) {
        link.jitterMean.store(link.linkQuality.jitterMilliseconds());
        link.lossPercent.store(link.linkQuality.lossPercent().value_or(-1));
    }
    // Identified from the moment Identify leaves; a lost one is repeated after the next loss of contact.
    if (!link.identified.load()) {
        sendToServer(wire::identifyMessage(localUser().token));
        link.identified.store(true);
    }
}

void pingAfterJoin()
{
    sendToServer(wire::pingMessage());
    notePingSent();
    connection().pingClock.restart();
    connection().contactClock.restart();
}

} // namespace rz
