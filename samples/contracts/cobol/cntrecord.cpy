      *> The contract record, with the fields that make up the keys.
       FD  CNT.
       01  CNT-REC.
           05 CNT-PRIME    PIC X(9).
           05 FILLER       PIC X(5).
           05 CNT-APPA     PIC X(9).
           05 CNT-K4P      PIC X(4).
           05 CNT-K4C      PIC X(9).
           05 FILLER       PIC X(99).
           05 CNT-DSTIP    PIC X(8).
           05 CNT-DINIZ    PIC X(8).
           05 FILLER       PIC X(208).
           05 CNT-K3C      PIC X(9).
           05 CNT-RUBE     PIC X(50).
           05 FILLER       PIC X(257).
           05 CNT-MDATA    PIC X(8).
           05 CNT-MORAX    PIC X(8).
           05 FILLER       PIC X(99).
