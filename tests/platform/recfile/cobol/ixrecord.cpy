       FD  IX.
       01  IX-REC.
           05 IX-PRIME PIC X(4).
           05 IX-B     PIC X(2).
           05 FILLER   PIC X(4).
           05 IX-C     PIC X(3).
           05 FILLER   PIC X(7).
           05 IX-D     PIC X(2).
           05 FILLER   PIC X(8).
