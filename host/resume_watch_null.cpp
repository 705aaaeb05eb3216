// Where the program cannot hear of the computer's sleep: no resume is ever told.

#include "resume_watch.h"

struct ResumeWatch::Listener
{
};

ResumeWatch::ResumeWatch(QObject *parent)
    : QObject(parent)
{}

ResumeWatch::~ResumeWatch() = default;
