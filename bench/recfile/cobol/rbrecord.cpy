       FD  RB.
       01  RB-REC.
           05 RB-PRIME  PIC 9(9).
           05 RB-UNIQ   PIC 9(12).
           05 RB-GROUP  PIC 9(6).
           05 RB-KIND   PIC 9(4).
           05 RB-REST   PIC X(169).
