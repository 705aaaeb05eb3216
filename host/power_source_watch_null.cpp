// Where the host cannot read the power source: always on mains.

#include "power_source_watch.h"

struct PowerSourceWatch::Listener
{
};

PowerSourceWatch::PowerSourceWatch(QObject *parent)
    : QObject(parent)
{}

PowerSourceWatch::~PowerSourceWatch() = default;
