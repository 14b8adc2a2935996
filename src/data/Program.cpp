/*
 * Both connections are built from the stored members, which are declared first.
 */
#include "data/Program.h"

Program::Program(QString dataRoot, Keys keys)
    : dataRoot_(std::move(dataRoot)), keys_(std::move(keys)), mainConnection_(dataRoot_, keys_),
      linkConnection_(dataRoot_, keys_)
{
}
