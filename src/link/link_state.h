// Serial ports, receive buffer and error table of the programmer link.
#pragma once

struct LinkState {};
