/*
 * Probes a loopback port with one TCP connection, closed again at once; a socket that cannot be
 * created counts as not listening.
 */
#include "tests/firebird/server/PortAcceptsConnections.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>

bool PortAcceptsConnections(int port) {
    const int sock = socket(AF_INET, SOCK_STREAM, 0);
    if (sock < 0) {
        return false;
    }
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The cast keeps the low 16 bits, so the port must be within 0 to 65535.
    address.sin_port = htons(static_cast<uint16_t>(port));
    const bool connected =
        connect(sock, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    close(sock);
    return connected;
}
