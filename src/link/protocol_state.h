// Command exchange state and the programmer error table.
#pragma once

struct ProtocolState {};
