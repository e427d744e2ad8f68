// The program's entry point: everything else starts from the application object.
#include "app/QuorvelApplication.h"

int main(int argc, char** argv)
{
    return QuorvelApplication::applicationMain(argc, argv);
}
