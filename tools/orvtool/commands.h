// orvtool's commands: each takes the arguments after its name and returns the exit code.
#pragma once

namespace orvtool {

int exportCommand(int argc, char** argv);
int listCommand(int argc, char** argv);
int portsCommand(int argc, char** argv);
int receiveCommand(int argc, char** argv);
int sendCommand(int argc, char** argv);
int decodeCommand(int argc, char** argv);
int importCommand(int argc, char** argv);
int fetchCommand(int argc, char** argv);
int renderCommand(int argc, char** argv);

} // namespace orvtool
