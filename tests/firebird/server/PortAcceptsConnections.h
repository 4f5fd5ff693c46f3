#pragma once

// Whether something listens on this loopback port.
bool PortAcceptsConnections(int port);
