#include "data/Program.h"

Program::Program(QString dataRoot, Keys keys)
    : dataRoot_(std::move(dataRoot)), keys_(std::move(keys)), mainconn_(dataRoot_, keys_), linkconn_(dataRoot_, keys_)
{
}
